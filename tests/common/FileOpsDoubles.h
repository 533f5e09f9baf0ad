// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/ItemRenamer.h"
#include "items/SystemFileOps.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <stdexcept>

#include <utility>
#include <vector>

// Doubles of the file-system calls a rename is made of, over a real folder:
// file systems the test machine does not have, and calls that fail.

// Looks the item at path up (a path ending with "/" names a folder) and
// renames it to newName, as the run does with one row.
RenameOutcome SafeRename(const QString& path, const QString& newName,
                         IFileOps& ops = SystemFileOps::Instance());

// Passes every call on to inner: the doubles below change only the calls
// they play.
class PassingOps : public IFileOps
{
public:
    explicit PassingOps(IFileOps& inner)
        : m_inner(inner)
    {
    }
    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return m_inner.RenameNoReplace(folder, from, to);
    }
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return m_inner.Rename(folder, from, to);
    }
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return m_inner.Link(folder, from, to);
    }
    int Unlink(const FileFolder& folder, const QByteArray& name) override
    {
        return m_inner.Unlink(folder, name);
    }
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override
    {
        return m_inner.Lstat(folder, name, st);
    }
    int FindEntry(const FileFolder& folder, const QByteArray& name) override
    {
        return m_inner.FindEntry(folder, name);
    }
    long NameMax(const FileFolder& folder) override { return m_inner.NameMax(folder); }
    int OpenFolder(const QByteArray& path, int& fd) override { return m_inner.OpenFolder(path, fd); }
    void CloseFolder(int fd) override { m_inner.CloseFolder(fd); }
    QByteArray FileSystemType(quint64 device) override { return m_inner.FileSystemType(device); }

protected:
    IFileOps& m_inner;
};

// Passes every call on to inner, but throws, as a failed allocation would,
// where the item whose path ends with pathEnd is looked up.
class ThrowingOps final : public PassingOps
{
public:
    ThrowingOps(IFileOps& inner, QByteArray pathEnd)
        : PassingOps(inner)
        , m_pathEnd(std::move(pathEnd))
    {
    }
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override
    {
        if ((folder.path + name).endsWith(m_pathEnd))
            throw std::runtime_error("lookup");
        return PassingOps::Lstat(folder, name, st);
    }

private:
    QByteArray m_pathEnd;
};

// Plays a file system that refuses the no-replace flag with refusal, and
// hard links too when linkRefusal is not 0 (FAT, exFAT).
class FlagRefusingOps final : public PassingOps
{
public:
    explicit FlagRefusingOps(int refusal, int linkRefusal = 0)
        : PassingOps(SystemFileOps::Instance())
        , m_refusal(refusal)
        , m_linkRefusal(linkRefusal)
    {
    }
    int RenameNoReplace(const FileFolder&, const QByteArray&, const QByteArray&) override
    {
        return m_refusal;
    }
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return m_linkRefusal != 0 ? m_linkRefusal : PassingOps::Link(folder, from, to);
    }

private:
    int m_refusal;
    int m_linkRefusal;
};

// Plays a file system that the mount table names type, wherever an item is.
class MountedAsOps final : public PassingOps
{
public:
    MountedAsOps(IFileOps& inner, QByteArray type)
        : PassingOps(inner)
        , m_type(std::move(type))
    {
    }
    QByteArray FileSystemType(quint64) override { return m_type; }

private:
    QByteArray m_type;
};

// Plays a file system that ignores letter case: a name finds the entry of
// its folder that equals it regardless of case. With inodePerSpelling, each
// spelling of a name has an inode number of its own, as FUSE file systems
// without inode numbers of their own give them.
class CaseBlindOps final : public PassingOps
{
public:
    explicit CaseBlindOps(IFileOps& inner, bool inodePerSpelling = false)
        : PassingOps(inner)
        , m_inodePerSpelling(inodePerSpelling)
    {
    }
    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override;

private:
    bool Taken(const FileFolder& folder, const QByteArray& name);

    bool m_inodePerSpelling;
};

// Plays a network or FUSE file system that now and then reports an error
// for a call that went through: each call that changes the disk and
// succeeds answers EIO instead (ENOENT for an unlink, as NFS answers a
// REMOVE it repeated), with the chance percent, drawn from seed.
class LyingOps final : public PassingOps
{
public:
    LyingOps(IFileOps& inner, quint32 seed, int percent)
        : PassingOps(inner)
        , m_random(seed)
        , m_percent(percent)
    {
    }
    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return Answer(m_inner.RenameNoReplace(folder, from, to), EIO);
    }
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return Answer(m_inner.Rename(folder, from, to), EIO);
    }
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override
    {
        return Answer(m_inner.Link(folder, from, to), EIO);
    }
    int Unlink(const FileFolder& folder, const QByteArray& name) override
    {
        return Answer(m_inner.Unlink(folder, name), ENOENT);
    }
    // The calls that went through and reported an error so far.
    int Lies() const { return m_lies; }

private:
    int Answer(int error, int lie);

    QRandomGenerator m_random;
    int m_percent;
    int m_lies = 0;
};

// Passes every call on to inner, but fails the calls that a rule names:
// without effect, or, as network and FUSE file systems may, after the call
// took effect.
class FailingOps final : public PassingOps
{
public:
    enum Kind {
        RenameNoReplaceCall,
        RenameCall,
        LinkCall,
        UnlinkCall,
        LstatCall,
        FindEntryCall,
        OpenFolderCall
    };

    explicit FailingOps(IFileOps& inner)
        : PassingOps(inner)
    {
    }
    // Calls of kind whose (first) path, folder and name, ends with pathEnd
    // ("": any) fail with error: the nth of them (counting from 1), or every
    // one when nth is 0.
    FailingOps& Fail(Kind kind, int error, int nth = 0, const QByteArray& pathEnd = {});
    // The same, but the calls take effect before they report error: a call
    // that fails of itself keeps its own error.
    FailingOps& Lie(Kind kind, int error, int nth = 0, const QByteArray& pathEnd = {});
    // The calls of kind so far whose path ends with pathEnd.
    int Calls(Kind kind, const QByteArray& pathEnd = {}) const;

    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    int OpenFolder(const QByteArray& path, int& fd) override;

private:
    struct Rule
    {
        Kind kind;
        int error;
        int nth;
        QByteArray pathEnd;
        bool takesEffect;
        int calls = 0;
    };
    // The first rule that fails this call, or none.
    const Rule* Fails(Kind kind, const QByteArray& path);
    // The call's answer: made by call unless a rule fails it first.
    template <typename Call>
    int Answer(Kind kind, const QByteArray& path, Call call);

    std::vector<Rule> m_rules;
    std::vector<std::pair<Kind, QByteArray>> m_calls;
};
