// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Bench {

enum class FileSizes {
    Empty,
    Assorted, // file i holds i % 4096 bytes, so that the size texts differ
};

// count new files in folder, named stem, a six-digit number from 0 up, and
// suffix; their paths in number order, or nothing when one cannot be made
// (an existing file of that name included).
std::optional<QStringList> MakeNumberedFiles(const QString& folder, const QString& stem,
                                             const QString& suffix, int count, FileSizes sizes);

} // namespace Bench
