// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Bench {

// The process's resident memory in MB (MiB) from /proc/self/status: now
// (VmRSS) and the most it has held since it started (VmHWM); -1 when the
// system does not tell.
double ResidentMb();
double PeakResidentMb();

// The type of the file system that holds path, as the mount table names it
// ("tmpfs", "ext4"...); "" when it is not found.
QString FileSystemOf(const QString& path);

} // namespace Bench
