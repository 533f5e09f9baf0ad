// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/PictureFiles.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>
#include <vector>

namespace PictureFiles {
namespace {

struct Copy
{
    QString path;
    QSize size;
};

// Adds the picture of a PNG file to decoded; false where the file holds
// none. It is taken at its pixel size: the reader would mark a copy from an
// "@2x" file as one for a device pixel ratio of 2, and an icon that chooses
// by those marks paints a screen between two of them (1.5) from the smallest
// copy made larger, where by pixel size alone it takes the next larger copy
// made smaller.
bool AddDecoded(QIcon& decoded, const QString& path)
{
    QPixmap picture;
    if (!picture.load(path, "PNG"))
        return false;
    picture.setDevicePixelRatio(1);
    decoded.addPixmap(picture);
    return true;
}

class Engine : public QIconEngine
{
public:
    Engine(QIcon decoded, std::vector<Copy> copies)
        : m_copies(std::move(copies))
        , m_decoded(std::move(decoded))
    {
        std::sort(m_copies.begin(), m_copies.end(),
                  [](const Copy& one, const Copy& other) { return Area(one.size) < Area(other.size); });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The decoded copies, kept in a pixmap icon, are painted as such an
        // icon paints them: made smaller, greyed when disabled.
        while (const Copy* copy = Best(size)) {
            const QString path = copy->path;
            // Tried once: a file that no longer reads changed since it was
            // looked at, and the other copies stand in for it.
            m_copies.erase(m_copies.begin() + (copy - m_copies.data()));
            if (AddDecoded(m_decoded, path))
                break;
        }
        return m_decoded.pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QSize best = BestSize(size);
        return best.width() > size.width() || best.height() > size.height()
                   ? best.scaled(size, Qt::KeepAspectRatio)
                   : best;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device != nullptr ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    // The files hold the pictures as they are, as a pixmap icon holds the
    // pictures added to it: greyed or selected ones are made, not held.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return mode == QIcon::Normal && state == QIcon::Off ? Sizes() : m_decoded.availableSizes(mode, state);
    }

    bool isNull() override { return m_copies.empty() && m_decoded.isNull(); }
    QString key() const override { return QStringLiteral("PictureFiles"); }
    QIconEngine* clone() const override { return new Engine(*this); }

private:
    static qint64 Area(QSize size) { return qint64(size.width()) * size.height(); }

    QList<QSize> Sizes() const
    {
        QList<QSize> sizes = m_decoded.availableSizes();
        for (const Copy& copy : m_copies)
            sizes.append(copy.size);
        std::sort(sizes.begin(), sizes.end(), [](QSize one, QSize other) { return Area(one) < Area(other); });
        return sizes;
    }

    // The copy not yet decoded that a size is painted from, where it is a
    // better one than those decoded; null where a decoded one is.
    const Copy* Best(const QSize& size) const
    {
        const QSize best = BestSize(size);
        const auto found = std::find_if(m_copies.begin(), m_copies.end(),
                                        [best](const Copy& copy) { return copy.size == best; });
        return found != m_copies.end() ? &*found : nullptr;
    }

    QSize BestSize(const QSize& size) const
    {
        const QList<QSize> sizes = Sizes();
        if (sizes.isEmpty())
            return {};
        const auto large = std::find_if(sizes.begin(), sizes.end(),
                                        [&](QSize each) { return Area(each) >= Area(size); });
        return large != sizes.end() ? *large : sizes.back();
    }

    std::vector<Copy> m_copies; // not decoded yet, smallest first
    QIcon m_decoded;
};

// The files that hold a PNG picture, told by their headers alone.
void AddCopies(const QStringList& paths, std::vector<Copy>& copies)
{
    for (const QString& path : paths) {
        QImageReader header(path, "png");
        const QSize size = header.canRead() ? header.size() : QSize();
        if (size.isValid() && !size.isEmpty())
            copies.push_back({path, size});
    }
}

} // namespace

QIcon Icon(const QStringList& paths)
{
    std::vector<Copy> copies;
    AddCopies(paths, copies);
    return copies.empty() ? QIcon() : QIcon(new Engine({}, std::move(copies)));
}

QIcon Icon(const QString& own, const QStringList& sharper)
{
    QIcon decoded;
    if (!AddDecoded(decoded, own))
        return {};
    std::vector<Copy> copies;
    AddCopies(sharper, copies);
    return QIcon(new Engine(std::move(decoded), std::move(copies)));
}

} // namespace PictureFiles
