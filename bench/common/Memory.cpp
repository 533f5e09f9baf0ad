// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Memory.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <string>

namespace Bench {
namespace {

// The colon in the match keeps a longer field name with the same start from being taken. The
// number is in kB, and stod skips the blanks before it and stops at the unit: 20480 kB gives 20.0.
double StatusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ':', 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1.0;
}

} // namespace

double ResidentMb()
{
    return StatusMb("VmRSS");
}

double PeakResidentMb()
{
    return StatusMb("VmHWM");
}

QString FileSystemOf(const QString& path)
{
    // The mount whose point is the longest one that holds path; a line of
    // mountinfo is "id parent major:minor root point options... - type ...".
    const QString wanted = QDir(path).canonicalPath();
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    // The canonical path has its symbolic links resolved, as the mount points are compared by
    // text; it is empty when path does not exist.
    if (wanted.isEmpty() || !mounts.open(QIODevice::ReadOnly))
        return {};
    QString type;
    qsizetype longest = -1;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies from line to line, so the type is found from the
        // lone dash before it.
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString point = QString::fromUtf8(fields[4]);
        // The slash after the point matters: /home must not hold /home2/a. The index is in range,
        // as wanted starts with point and differs from it.
        const bool holds = wanted == point || point == u"/"
                           || (wanted.startsWith(point) && wanted[point.size()] == u'/');
        if (holds && point.size() > longest) {
            longest = point.size();
            type = QString::fromUtf8(fields[dash + 1]);
        }
    }
    return type;
}

} // namespace Bench
