// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Folders nested deep enough under a folder that the path of what lies at
// the bottom is longer than the system takes in one call (PATH_MAX). They are
// made and removed a folder at a time, from descriptors: a path that long
// cannot be handed to the system whole, by the test either.
class DeepTree
{
public:
    explicit DeepTree(const QString& base);
    // The folders named, each inside the one before, the first under base.
    DeepTree(const QString& base, const QList<QByteArray>& folders);
    ~DeepTree();
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    bool IsValid() const { return m_bottomFd >= 0; }
    // The deepest folder's path, without a trailing "/".
    QString Bottom() const { return m_bottom; }
    // A file at the bottom holding content; false when it cannot be made.
    bool MakeFile(const QByteArray& name, const QByteArray& content) const;
    // Whether the bottom holds name, and what it holds ("" when nothing).
    bool Holds(const QByteArray& name) const;
    QByteArray Content(const QByteArray& name) const;

private:
    // Makes the folders that names gives for each depth, until it gives none.
    template <typename Name>
    void Make(const QString& base, Name name);

    int m_baseFd = -1;
    int m_bottomFd = -1;
    QByteArray m_top; // the first folder made, under base
    QString m_bottom;
};
