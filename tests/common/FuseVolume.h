// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

class SshServer;

// The file systems of USB sticks and memory cards, as Linux reaches them
// through FUSE, and a server's files reached through sshfs.
enum class VolumeKind { Fat, Exfat, Ntfs, Sshfs };

std::ostream& operator<<(std::ostream& os, VolumeKind kind);

// What a file system does with names, as its FUSE program really behaves;
// as made, an ordinary Linux file system.
struct VolumeTraits
{
    // Two names that differ only in letter case name one item.
    bool ignoresCase = false;
    // Symbolic links can be made.
    bool symbolicLinks = true;
    // Only printable ASCII names can be made: fusefat refuses any other, and
    // loses the file that was to be renamed to it.
    bool asciiOnly = false;
    // A rename keeps what it renames: fusefat empties a folder that is
    // renamed and deletes a file whose new name it refuses (a character it
    // does not take, a folder with no room left), whatever program renames
    // them (this program renames nothing there).
    bool renamesKeepItems = true;
    // Characters no name may hold (besides "/" and the control characters
    // where controlCharacters is false).
    QString refused;
    bool controlCharacters = true;
    // An item keeps its inode number while it is not deleted: sshfs numbers
    // items itself and renumbers them, so an item there is known by its type,
    // size and modification time, and another file put in its place is told
    // apart only by those.
    bool numbersKept = true;

    // Whether an item can bear name here (its characters; not its length).
    bool Takes(const QString& name) const;
    // Whether two names name one item here.
    bool SameName(const QString& a, const QString& b) const;
};

VolumeTraits TraitsOf(VolumeKind kind);

// A small file system of one kind, made afresh in an image file and mounted
// through FUSE for the life of the object (fusefat, exfat-fuse on a loop
// device, ntfs-3g), or an empty folder that an SSH server of the test's own
// serves, mounted through sshfs (SshServer). The FUSE program runs as a child
// of this process and goes with it; the volume is unmounted when the object
// goes, lazily when it is still in use, also when the test that made it
// fails.
class FuseVolume
{
public:
    explicit FuseVolume(VolumeKind kind, int megabytes = 16);
    ~FuseVolume();
    FuseVolume(const FuseVolume&) = delete;
    FuseVolume& operator=(const FuseVolume&) = delete;

    bool IsMounted() const { return m_mounted; }
    // Why the volume is not mounted.
    QString Reason() const { return m_reason; }
    // The volume could not be made for a reason to mend (a tool that the
    // install script puts there is missing, or failed), not for a machine
    // that cannot mount (no /dev/fuse, no loop device), on which tests skip.
    bool Faulty() const { return m_faulty; }

    // Writes a file that takes every free byte of the volume, so that the
    // next write finds no room; false when it cannot.
    bool Fill() const;
    // Unmounts the volume and mounts it again, as a user does after a
    // network went away; whether it is mounted.
    bool Remount();

    // The volume's root folder.
    QString Path() const { return m_mountPoint; }
    VolumeKind Kind() const { return m_kind; }

private:
    bool Make(int megabytes);
    bool Mount();
    void Unmount();
    QString Program(const QString& name, const char* package);
    bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

    VolumeKind m_kind;
    QTemporaryDir m_dir;
    QString m_image;
    QString m_mountPoint;
    QString m_loopDevice;
    QProcess m_daemon;
    std::unique_ptr<SshServer> m_server;
    bool m_mounted = false;
    bool m_faulty = false;
    QString m_reason;
};
