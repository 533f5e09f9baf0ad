// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/SafeRename.h"

#include <QByteArray>

#include <vector>

// Doubles of the file-system calls a rename is made of, over a real folder:
// file systems the test machine does not have, and calls that fail.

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
    int RenameNoReplace(const QByteArray&, const QByteArray&) override { return m_refusal; }
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Link(const QByteArray& from, const QByteArray& to) override;
    int Unlink(const QByteArray& path) override;
    int Lstat(const QByteArray& path, struct stat& st) override;
    int FindEntry(const QByteArray& folder, const QByteArray& name) override;
    long NameMax(const QByteArray& folder) override;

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
    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Link(const QByteArray& from, const QByteArray& to) override;
    int Unlink(const QByteArray& path) override;
    int Lstat(const QByteArray& path, struct stat& st) override;
    int FindEntry(const QByteArray& folder, const QByteArray& name) override;
    long NameMax(const QByteArray& folder) override;

private:
    bool Taken(const QByteArray& path);

    IFileOps& m_inner;
    bool m_inodePerSpelling;
};

// Passes every call on to inner, but fails the calls that a rule names.
class FailingOps final : public IFileOps
{
public:
    enum Kind { RenameNoReplaceCall, RenameCall, LinkCall, UnlinkCall, LstatCall, FindEntryCall };

    explicit FailingOps(IFileOps& inner)
        : m_inner(inner)
    {
    }
    // Calls of kind whose (first) path ends with pathEnd ("": any) fail with
    // error: the nth of them (counting from 1), or every one when nth is 0.
    FailingOps& Fail(Kind kind, int error, int nth = 0, const QByteArray& pathEnd = {});

    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Link(const QByteArray& from, const QByteArray& to) override;
    int Unlink(const QByteArray& path) override;
    int Lstat(const QByteArray& path, struct stat& st) override;
    int FindEntry(const QByteArray& folder, const QByteArray& name) override;
    long NameMax(const QByteArray& folder) override { return m_inner.NameMax(folder); }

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
};
