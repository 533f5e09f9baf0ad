// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QStringView>

// A hash of a path's characters that can be taken a piece at a time: the
// hash of a folder and its "/" is kept once for all the rows of the folder,
// and each row's path hash goes on from there with its name. FNV-1a over the
// UTF-16 units, seeded as Qt's own hashes are; the index mixes it further.
namespace PathHash {

inline quint64 Start()
{
    return 0xcbf29ce484222325ULL ^ quint64(QHashSeed::globalSeed());
}

inline quint64 Add(quint64 hash, QStringView piece)
{
    for (const QChar c : piece)
        hash = (hash ^ c.unicode()) * 0x100000001b3ULL;
    return hash;
}

// The hash of folder followed by "/", which a folder that ends with one
// does not take twice: what the paths of its items begin with.
inline quint64 OfFolder(QStringView folder)
{
    const quint64 hash = Add(Start(), folder);
    return folder.endsWith(u'/') ? hash : Add(hash, u"/");
}

} // namespace PathHash
