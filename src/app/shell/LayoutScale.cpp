// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/LayoutScale.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LayoutScale {
namespace {

// The tables fit a font whose letters and digits run as wide as DejaVu Sans
// at 9 points on a 96 dpi screen, and whose lines are 16 pixels high, the
// line of the 13-point font they were drawn for.
const QString kSample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
constexpr double kTableSampleWidth = 461.3;
constexpr double kTableLineHeight = 16.0;

// The text sizes of the tables are points of this system font.
constexpr double kTableStandardSize = 13.0;

} // namespace

double Factor(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double wider = metrics.horizontalAdvance(kSample) / kTableSampleWidth;
    const double taller = metrics.height() / kTableLineHeight;
    // In hundredths, so that a font's metrics that differ by a hair from one
    // machine to the next give the same pixels.
    return std::max(1.0, std::round(std::max(wider, taller) * 100.0) / 100.0);
}

double Factor()
{
    return Factor(QApplication::font());
}

int Scaled(int length, double factor)
{
    return static_cast<int>(std::lround(length * factor));
}

QRect Scaled(const QRect& rect, double factor)
{
    const int left = Scaled(rect.left(), factor);
    const int top = Scaled(rect.top(), factor);
    const int right = Scaled(rect.left() + rect.width(), factor);
    const int bottom = Scaled(rect.top() + rect.height(), factor);
    return {left, top, right - left, bottom - top};
}

QSize Scaled(QSize size, double factor)
{
    return {Scaled(size.width(), factor), Scaled(size.height(), factor)};
}

QString ScaledColumnWidths(const QString& widths, double factor)
{
    QStringList columns = widths.split(u',');
    for (QString& column : columns) {
        bool isNumber = false;
        const int pixels = column.trimmed().toInt(&isNumber);
        if (isNumber)
            column = QString::number(Scaled(pixels, factor));
    }
    return columns.join(u',');
}

QFont TextSize(const QFont& base, int points)
{
    if (points <= 0)
        return base;
    QFont font = base;
    const double share = points / kTableStandardSize;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * share);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * share))));
    return font;
}

} // namespace LayoutScale
