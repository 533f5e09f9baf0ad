// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace Bench {

// count distinct file names of the kinds a real collection holds: camera
// names, long names with blanks and brackets, accented, Cyrillic and emoji
// names, names with several dots, without extension, with a leading dot and
// ending in a dot. The same count and seed give the same list.
QStringList RealisticNames(int count, unsigned seed = 1);

} // namespace Bench
