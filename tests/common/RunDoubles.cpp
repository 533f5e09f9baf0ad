// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RunDoubles.h"

#include "items/FoundItem.h"
#include "support/SupMisc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <climits>

#include <unistd.h>

namespace {

// The target as the link holds it, not resolved.
QString LinkTarget(const QString& path)
{
    char buffer[PATH_MAX];
    // readlink adds no closing zero, so n is what ends the text; on failure the result is a null
    // string.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

} // namespace

void PrintTo(const RunOutcome& outcome, std::ostream* os)
{
    // Both tables are indexed by the number of the enum value, so their order must follow that of
    // RunKind and RunEnd.
    static const char* const kinds[] = {"Renaming", "Undoing"};
    static const char* const ends[] = {"NothingToDo", "Duplicates", "Done", "Stopped"};
    *os << kinds[int(outcome.kind)] << ' ' << ends[int(outcome.end)] << (outcome.failed ? " failed" : "")
        << (outcome.logged ? " logged" : "");
}

void MemoryRunRows::SetOriginalName(int row, const QString& name, const FoundItem& item)
{
    rows.at(size_t(row)).originalName = name;
    // The row takes the identity of the item found, or none, so that the old one does not stay
    // beside a new name.
    rows.at(size_t(row)).id = item.Found() ? std::optional<ItemId>(item.id) : std::nullopt;
    if (m_calls)
        m_calls->append(QStringLiteral("SetOriginalName %1 %2").arg(row).arg(name));
}

void MemoryRunRows::RefreshIcon(int row, const FoundItem&)
{
    // The call is noted before the hook runs, so it is in the list even when the hook throws.
    if (m_calls)
        m_calls->append(QStringLiteral("RefreshIcon %1").arg(row));
    if (onRefreshIcon)
        onRefreshIcon(row);
}

QList<int> MemoryRunRows::RowsAt(const QString& folder, const QString& name) const
{
    const QString path = SupMisc::MakeFullFolderAndName(folder, name);
    QList<int> found;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (SupMisc::MakeFullFolderAndName(rows[r].folder, rows[r].originalName) == path)
            found.append(int(r));
    }
    return found;
}

void MemoryRunRows::FolderMoved(const QString& from, const QString& to)
{
    for (MemoryRow& row : rows) {
        // The slash keeps neighbours out: a move from "/t/a" to "/t/z" turns "/t/a/b" into
        // "/t/z/b" but leaves "/t/ab" alone.
        if (row.folder == from || row.folder.startsWith(from + u'/'))
            row.folder = to + row.folder.mid(from.size());
    }
}

void RecordingRunView::ToolbarStatus()
{
    m_calls->append(QStringLiteral("ToolbarStatus working=%1").arg(m_state.Working()));
}

void RecordingRunView::SetHorizontalScrollBar(bool on)
{
    m_calls->append(QStringLiteral("ScrollBar %1").arg(on ? u"on" : u"off"));
}

void RecordingRunView::ProcessEvents()
{
    ++events;
    m_calls->append(QStringLiteral("Events"));
    if (onEvents)
        onEvents(events);
}

void RecordingRunView::TellOutcome(const RunOutcome& outcome)
{
    told.push_back(outcome);
    m_calls->append(QStringLiteral("TellOutcome working=%1").arg(m_state.Working()));
}

void RecordingRunView::UpdateCount()
{
    m_calls->append(QStringLiteral("UpdateCount"));
}

QString RecordText(const std::vector<UndoStep>& record)
{
    QStringList lines;
    for (const UndoStep& step : record) {
        const QString slash = step.isFolder ? QStringLiteral("/") : QString();
        // A file renamed from a to b in /t gives the lines "/t/b" and "/t/a", a folder "/t/b/" and
        // "/t/a/".
        lines << SupMisc::MakeFullFolderAndName(step.folder, step.to) + slash
              << SupMisc::MakeFullFolderAndName(step.folder, step.from) + slash;
    }
    return lines.join(u'\n');
}

std::vector<UndoStep> RecordOf(const QStringList& lines)
{
    std::vector<UndoStep> record;
    // Lines are taken in twos, and an odd last line is left out.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        // The size check keeps a lone "/" from being taken for a folder's mark and cut to nothing.
        const bool isFolder = lines[i].size() > 1 && lines[i].endsWith(u'/');
        const QString after = isFolder ? lines[i].chopped(1) : lines[i];
        const QString before = isFolder ? lines[i + 1].chopped(1) : lines[i + 1];
        // The folder comes from the path after the run, and the path before gives just its name:
        // "/t/b/" and "/t/a/" become folder "/t", from "a", to "b".
        record.push_back({after.left(after.lastIndexOf(u'/')), SupMisc::GetFileName(before),
                          SupMisc::GetFileName(after), ItemId{}, isFolder});
    }
    return record;
}

QMap<QString, QString> FolderMap(const QString& folder)
{
    QMap<QString, QString> map;
    const QDir base(folder);
    // System brings in links whose target is missing. Links to folders are listed but not entered,
    // as FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = base.relativeFilePath(path);
        // The link test must come first: isDir follows links, so a link to a folder would be
        // listed as a folder.
        if (info.isSymLink())
            map.insert(relative, QStringLiteral("link:") + LinkTarget(path));
        else if (info.isDir())
            map.insert(relative, QStringLiteral("folder"));
        else
            map.insert(relative, QStringLiteral("file:") + ReadText(path));
    }
    return map;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so an item already there keeps its
    // content.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(content) == content.size();
}

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList FailLogFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("tessivar-rename-fail-log-*.txt")},
                                            QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}
