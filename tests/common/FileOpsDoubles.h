// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/SafeRename.h"

#include <QByteArray>

#include <vector>

// Doubles of the file-system calls a rename is made of, over a real folder:
// file systems the test machine does not have, and calls that fail.

// Looks the item at path up (a path ending with "/" names a folder) and
// renames it to newName, as the run does with one row.
RenameOutcome SafeRename(const QString& path, const QString& newName,
                         IFileOps& ops = SystemFileOps::Instance());

// Plays a file system that refuses the no-replace flag with refusal, and
// hard links too when linkRefusal is not 0 (FAT, exFAT).
class FlagRefusingOps final : public IFileOps
{
public:
    explicit FlagRefusingOps(int refusal, int linkRefusal = 0)
        : m_refusal(refusal)
        , m_linkRefusal(linkRefusal)
    {
    }
    int RenameNoReplace(const FileFolder&, const QByteArray&, const QByteArray&) override { return m_refusal; }
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    long NameMax(const FileFolder& folder) override;
    int OpenFolder(const QByteArray& path, int& fd) override;
    void CloseFolder(int fd) override;

private:
    int m_refusal;
    int m_linkRefusal;
    SystemFileOps m_real;
};

// Plays a file system that ignores letter case: a name finds the entry of
// its folder that equals it regardless of case. With inodePerSpelling, each
// spelling of a name has an inode number of its own, as FUSE file systems
// without inode numbers of their own give them.
class CaseBlindOps final : public IFileOps
{
public:
    explicit CaseBlindOps(IFileOps& inner, bool inodePerSpelling = false)
        : m_inner(inner)
        , m_inodePerSpelling(inodePerSpelling)
    {
    }
    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    long NameMax(const FileFolder& folder) override;
    int OpenFolder(const QByteArray& path, int& fd) override;
    void CloseFolder(int fd) override;

private:
    bool Taken(const FileFolder& folder, const QByteArray& name);

    IFileOps& m_inner;
    bool m_inodePerSpelling;
};

// Passes every call on to inner, but fails the calls that a rule names.
class FailingOps final : public IFileOps
{
public:
    enum Kind { RenameNoReplaceCall, RenameCall, LinkCall, UnlinkCall, LstatCall, FindEntryCall, OpenFolderCall };

    explicit FailingOps(IFileOps& inner)
        : m_inner(inner)
    {
    }
    // Calls of kind whose (first) path, folder and name, ends with pathEnd
    // ("": any) fail with error: the nth of them (counting from 1), or every
    // one when nth is 0.
    FailingOps& Fail(Kind kind, int error, int nth = 0, const QByteArray& pathEnd = {});
    // The calls of kind so far whose path ends with pathEnd.
    int Calls(Kind kind, const QByteArray& pathEnd = {}) const;

    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    int Lstat(const FileFolder& folder, const QByteArray& name, struct stat& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    long NameMax(const FileFolder& folder) override { return m_inner.NameMax(folder); }
    int OpenFolder(const QByteArray& path, int& fd) override;
    void CloseFolder(int fd) override { m_inner.CloseFolder(fd); }

private:
    struct Rule
    {
        Kind kind;
        int error;
        int nth;
        QByteArray pathEnd;
        int calls = 0;
    };
    // The error of the first rule that fails this call, or 0.
    int Fails(Kind kind, const QByteArray& path);

    IFileOps& m_inner;
    std::vector<Rule> m_rules;
    std::vector<std::pair<Kind, QByteArray>> m_calls;
};
