// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileOpsDoubles.h"

#include "support/PathBytes.h"
#include "support/Text.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>

namespace {

// The entry of the folder that equals name's last step regardless of case,
// put in its place; name itself when there is none.
QByteArray Resolve(const FileFolder& folder, const QByteArray& name)
{
    // The folder's path is put before the name as it stands, with no "/" added: "/t/" and
    // "sub/A.PDF" give the parent "/t/sub/" and the base "A.PDF". Without any slash, lastIndexOf
    // gives -1, so the base is the whole path and the parent is empty, read as "." below.
    const QByteArray path = folder.path + name;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray base = path.mid(slash + 1);
    if (base.isEmpty())
        return name;
    const QByteArray parent = path.left(slash + 1);
    const QString wanted = PathBytes::Decode(base);
    DIR* dir = ::opendir(parent.isEmpty() ? "." : parent.constData());
    if (dir == nullptr)
        return name;
    QByteArray found = name;
    while (const dirent* entry = ::readdir(dir)) {
        if (Text::SameText(PathBytes::Decode(entry->d_name), wanted)) {
            // Only the last step is replaced: "sub/A.PDF" with an entry "a.pdf" becomes
            // "sub/a.pdf". If several entries match, the first one listed wins.
            found = name.chopped(base.size()) + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

RenameOutcome SafeRename(const QString& path, const QString& newName, IFileOps& ops)
{
    // One renamer does both the lookup and the rename, over the operations handed in.
    ItemRenamer renamer(ops);
    return renamer.Rename(renamer.LookUp(path), newName);
}

int CaseBlindOps::RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    // A target that differs from an entry only in case counts as taken, even when that entry is
    // the source: "a.pdf" to "A.pdf" answers EEXIST. Past this check no entry matched, so the
    // target goes on unresolved.
    return Taken(folder, to) ? EEXIST : m_inner.RenameNoReplace(folder, Resolve(folder, from), to);
}

int CaseBlindOps::Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    // The target is resolved too, so an entry already there is replaced under its own spelling.
    // From "a.pdf" to "A.pdf" both names resolve to "a.pdf", and the spelling on disk stays.
    return m_inner.Rename(folder, Resolve(folder, from), Resolve(folder, to));
}

int CaseBlindOps::Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Taken(folder, to) ? EEXIST : m_inner.Link(folder, Resolve(folder, from), to);
}

int CaseBlindOps::Unlink(const FileFolder& folder, const QByteArray& name)
{
    return m_inner.Unlink(folder, Resolve(folder, name));
}

int CaseBlindOps::Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st)
{
    const QByteArray resolved = Resolve(folder, name);
    const int error = m_inner.Lstat(folder, resolved, st);
    // A name spelled otherwise than its entry reports the inverted inode number, so two spellings
    // of one file look like two files. The entry's own spelling keeps the real number.
    if (error == 0 && m_inodePerSpelling && resolved != name)
        st.stx_ino = ~st.stx_ino;
    return error;
}

bool CaseBlindOps::Taken(const FileFolder& folder, const QByteArray& name)
{
    struct statx st;
    // Any error from Lstat, not just a missing entry, counts as not taken.
    return m_inner.Lstat(folder, Resolve(folder, name), st) == 0;
}

int LyingOps::Answer(int error, int lie)
{
    // A real failure passes through and draws no random number. The draw lies in 0 to 99, so at 30
    // percent the values 0 to 29 lie, at 0 none do and at 100 every success does.
    if (error != 0 || int(m_random.bounded(100)) >= m_percent)
        return error;
    ++m_lies;
    return lie;
}

FailingOps& FailingOps::Fail(Kind kind, int error, int nth, const QByteArray& pathEnd)
{
    m_rules.push_back({kind, error, nth, pathEnd, false});
    return *this;
}

FailingOps& FailingOps::Lie(Kind kind, int error, int nth, const QByteArray& pathEnd)
{
    // Unlike a rule from Fail, this one lets the call take effect before its error is answered.
    m_rules.push_back({kind, error, nth, pathEnd, true});
    return *this;
}

int FailingOps::Calls(Kind kind, const QByteArray& pathEnd) const
{
    return int(std::count_if(m_calls.begin(), m_calls.end(), [&](const auto& call) {
        // An empty pathEnd matches every path, so the calls of that kind are then counted whatever
        // their path.
        return call.first == kind && call.second.endsWith(pathEnd);
    }));
}

const FailingOps::Rule* FailingOps::Fails(Kind kind, const QByteArray& path)
{
    // The call is noted before the rules are looked at, so Calls() also counts those that never
    // reach the inner operations.
    m_calls.emplace_back(kind, path);
    const Rule* failing = nullptr;
    for (Rule& rule : m_rules) {
        if (rule.kind != kind || !path.endsWith(rule.pathEnd))
            continue;
        // Every matching rule counts the call, even when an earlier rule already decides it. A
        // rule with nth 2 lets the first match pass, answers the second and lets the third pass;
        // nth 0 applies to each match. Of several rules that apply, the one added first wins.
        ++rule.calls;
        if (failing == nullptr && (rule.nth == 0 || rule.calls == rule.nth))
            failing = &rule;
    }
    return failing;
}

template <typename Call>
int FailingOps::Answer(Kind kind, const QByteArray& path, Call call)
{
    const Rule* rule = Fails(kind, path);
    if (rule == nullptr)
        return call();
    // A call that went through answers the rule's error; one that failed
    // of itself keeps its own.
    if (rule->takesEffect) {
        const int error = call();
        return error == 0 ? rule->error : error;
    }
    // The inner operation is not run here, so the disk stays as it was.
    return rule->error;
}

int FailingOps::RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    // Rules for renames and links are matched against the source path; the target plays no part.
    return Answer(RenameNoReplaceCall, folder.path + from,
                  [&] { return m_inner.RenameNoReplace(folder, from, to); });
}

int FailingOps::Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Answer(RenameCall, folder.path + from, [&] { return m_inner.Rename(folder, from, to); });
}

int FailingOps::Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to)
{
    return Answer(LinkCall, folder.path + from, [&] { return m_inner.Link(folder, from, to); });
}

int FailingOps::Unlink(const FileFolder& folder, const QByteArray& name)
{
    return Answer(UnlinkCall, folder.path + name, [&] { return m_inner.Unlink(folder, name); });
}

int FailingOps::Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st)
{
    // When a Fail rule applies, st is left unwritten, so the caller may not read it after an
    // error.
    return Answer(LstatCall, folder.path + name, [&] { return m_inner.Lstat(folder, name, st); });
}

int FailingOps::FindEntry(const FileFolder& folder, const QByteArray& name)
{
    return Answer(FindEntryCall, folder.path + name, [&] { return m_inner.FindEntry(folder, name); });
}

int FailingOps::OpenFolder(const QByteArray& path, int& fd)
{
    // The path is matched as given, since no folder comes before it.
    return Answer(OpenFolderCall, path, [&] { return m_inner.OpenFolder(path, fd); });
}
