// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "items/IFileOps.h"

// The real calls.
class SystemFileOps final : public IFileOps
{
public:
    // One for every caller: the calls keep no state.
    static IFileOps& Instance();

    // This and the other calls returning int give 0 on success, else an errno value.
    int RenameNoReplace(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Rename(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Link(const FileFolder& folder, const QByteArray& from, const QByteArray& to) override;
    int Unlink(const FileFolder& folder, const QByteArray& name) override;
    // The contents of st count only when the result is 0.
    int Lstat(const FileFolder& folder, const QByteArray& name, struct statx& st) override;
    int FindEntry(const FileFolder& folder, const QByteArray& name) override;
    long NameMax(const FileFolder& folder) override;
    // On success the caller owns fd and hands it back through CloseFolder; on failure fd is
    // negative.
    int OpenFolder(const QByteArray& path, int& fd) override;
    void CloseFolder(int fd) override;
    // Empty when no line of the mount table carries the device.
    QByteArray FileSystemType(quint64 device) override;
};
