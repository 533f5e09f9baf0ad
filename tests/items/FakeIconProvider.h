// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

// An icon provider that remembers what it was asked. Every answer is a new
// 32-pixel picture, half transparent, so that two answers never look alike.
class FakeIconProvider final : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override
    {
        asked << (type == Folder ? QStringLiteral("<folder>") : QStringLiteral("<file>"));
        return Answer();
    }

    QIcon icon(const QFileInfo& info) const override
    {
        asked << info.fileName();
        return Answer();
    }

    bool giveNothing = false;
    mutable QStringList asked;

private:
    QIcon Answer() const
    {
        if (giveNothing)
            return {};
        QPixmap pixmap(32, 32);
        pixmap.fill(QColor(int(asked.size() * 40 % 256), 0, 200, 128));
        return QIcon(pixmap);
    }
};
