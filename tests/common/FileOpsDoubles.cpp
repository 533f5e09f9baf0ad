// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileOpsDoubles.h"

#include "support/PathBytes.h"
#include "support/Text.h"

#include <cerrno>

#include <dirent.h>

namespace {

// The entry of path's folder that equals its last name regardless of case;
// path itself when there is none.
QByteArray Resolve(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    const QString name = PathBytes::Decode(path.mid(slash + 1));
    DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (dir == nullptr)
        return path;
    QByteArray found = path;
    while (const dirent* entry = ::readdir(dir)) {
        if (Text::SameText(PathBytes::Decode(entry->d_name), name)) {
            found = folder + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

int FlagRefusingOps::Rename(const QByteArray& from, const QByteArray& to)
{
    return m_real.Rename(from, to);
}

int FlagRefusingOps::Link(const QByteArray& from, const QByteArray& to)
{
    return m_linkRefusal != 0 ? m_linkRefusal : m_real.Link(from, to);
}

int FlagRefusingOps::Unlink(const QByteArray& path)
{
    return m_real.Unlink(path);
}

int FlagRefusingOps::Lstat(const QByteArray& path, struct stat& st)
{
    return m_real.Lstat(path, st);
}

int FlagRefusingOps::FindEntry(const QByteArray& folder, const QByteArray& name)
{
    return m_real.FindEntry(folder, name);
}

long FlagRefusingOps::NameMax(const QByteArray& folder)
{
    return m_real.NameMax(folder);
}

int CaseBlindOps::RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return Taken(to) ? EEXIST : m_inner.RenameNoReplace(Resolve(from), to);
}

int CaseBlindOps::Rename(const QByteArray& from, const QByteArray& to)
{
    return m_inner.Rename(Resolve(from), Resolve(to));
}

int CaseBlindOps::Link(const QByteArray& from, const QByteArray& to)
{
    return Taken(to) ? EEXIST : m_inner.Link(Resolve(from), to);
}

int CaseBlindOps::Unlink(const QByteArray& path)
{
    return m_inner.Unlink(Resolve(path));
}

int CaseBlindOps::Lstat(const QByteArray& path, struct stat& st)
{
    const QByteArray resolved = Resolve(path);
    const int error = m_inner.Lstat(resolved, st);
    if (error == 0 && m_inodePerSpelling && resolved != path)
        st.st_ino = ~st.st_ino;
    return error;
}

int CaseBlindOps::FindEntry(const QByteArray& folder, const QByteArray& name)
{
    return m_inner.FindEntry(folder, name);
}

long CaseBlindOps::NameMax(const QByteArray& folder)
{
    return m_inner.NameMax(folder);
}

bool CaseBlindOps::Taken(const QByteArray& path)
{
    struct stat st;
    return m_inner.Lstat(Resolve(path), st) == 0;
}

FailingOps& FailingOps::Fail(Kind kind, int error, int nth, const QByteArray& pathEnd)
{
    m_rules.push_back({kind, error, nth, pathEnd});
    return *this;
}

int FailingOps::Fails(Kind kind, const QByteArray& path)
{
    int error = 0;
    for (Rule& rule : m_rules) {
        if (rule.kind != kind || !path.endsWith(rule.pathEnd))
            continue;
        ++rule.calls;
        if (error == 0 && (rule.nth == 0 || rule.calls == rule.nth))
            error = rule.error;
    }
    return error;
}

int FailingOps::RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    const int error = Fails(RenameNoReplaceCall, from);
    return error != 0 ? error : m_inner.RenameNoReplace(from, to);
}

int FailingOps::Rename(const QByteArray& from, const QByteArray& to)
{
    const int error = Fails(RenameCall, from);
    return error != 0 ? error : m_inner.Rename(from, to);
}

int FailingOps::Link(const QByteArray& from, const QByteArray& to)
{
    const int error = Fails(LinkCall, from);
    return error != 0 ? error : m_inner.Link(from, to);
}

int FailingOps::Unlink(const QByteArray& path)
{
    const int error = Fails(UnlinkCall, path);
    return error != 0 ? error : m_inner.Unlink(path);
}

int FailingOps::Lstat(const QByteArray& path, struct stat& st)
{
    const int error = Fails(LstatCall, path);
    return error != 0 ? error : m_inner.Lstat(path, st);
}

int FailingOps::FindEntry(const QByteArray& folder, const QByteArray& name)
{
    const int error = Fails(FindEntryCall, folder + name);
    return error != 0 ? error : m_inner.FindEntry(folder, name);
}
