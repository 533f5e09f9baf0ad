// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FuseVolume.h"

#include "common/SshServer.h"
#include "support/Text.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>
#include <sys/vfs.h>

namespace {

constexpr long FuseMagic = 0x65735546;
constexpr int ToolTimeoutMs = 30000;
constexpr int MountTimeoutMs = 10000;

bool IsFuseMount(const QString& folder)
{
    struct statfs fs;
    return ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_type == FuseMagic;
}

} // namespace

std::ostream& operator<<(std::ostream& os, VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::Fat: return os << "Fat";
    case VolumeKind::Exfat: return os << "Exfat";
    case VolumeKind::Ntfs: return os << "Ntfs";
    case VolumeKind::Sshfs: return os << "Sshfs";
    }
    return os;
}

// Learnt from the programs themselves: fusefat and exfat-fuse ignore letter
// case (exfat-fuse by its table of upper-case letters, which leaves some
// pairs that Unicode folds apart, such as "ß" and "ẞ"), make no links and
// refuse the characters Windows refuses; fusefat takes printable ASCII
// alone, empties a folder that is renamed and deletes a file whose rename it
// refuses. ntfs-3g keeps case, makes links of both kinds and takes any name.
// sshfs is as its server's file system is (ext4 here), but numbers items
// itself.
VolumeTraits TraitsOf(VolumeKind kind)
{
    const QString windowsRefused = QStringLiteral("\"*:<>?\\|");
    switch (kind) {
    case VolumeKind::Fat: return {true, false, true, false, windowsRefused, false};
    case VolumeKind::Exfat: return {true, false, false, true, windowsRefused, false};
    case VolumeKind::Ntfs: return {false, true, false, true, QString(), true};
    case VolumeKind::Sshfs: {
        VolumeTraits traits;
        traits.numbersKept = false;
        return traits;
    }
    }
    return {};
}

bool VolumeTraits::Takes(const QString& name) const
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 && !controlCharacters)
            return false;
        if (asciiOnly && (c.unicode() < 0x20 || c.unicode() > 0x7E))
            return false;
        if (refused.contains(c))
            return false;
    }
    return true;
}

bool VolumeTraits::SameName(const QString& a, const QString& b) const
{
    return ignoresCase ? Text::SameText(a, b) : a == b;
}

FuseVolume::FuseVolume(VolumeKind kind, int megabytes)
    : m_kind(kind)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_reason = QStringLiteral("this machine has no /dev/fuse");
        return;
    }
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    m_image = m_dir.filePath(QStringLiteral("volume.img"));
    m_mountPoint = m_dir.filePath(QStringLiteral("mount"));
    if (Make(megabytes))
        m_mounted = Mount();
}

FuseVolume::~FuseVolume()
{
    Unmount();
}

bool FuseVolume::Remount()
{
    Unmount();
    m_mounted = Mount();
    return m_mounted;
}

QString FuseVolume::Program(const QString& name, const char* package)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (found.isEmpty() && m_reason.isEmpty()) {
        m_faulty = true;
        m_reason = name + QStringLiteral(" is not installed (Debian package ") + QString::fromLatin1(package)
                   + QStringLiteral("; scripts/install-deps.sh installs it)");
    }
    return found;
}

bool FuseVolume::RunTool(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(ToolTimeoutMs);
    if (output != nullptr)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    if (finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return true;
    if (!finished)
        tool.kill();
    tool.waitForFinished();
    m_faulty = true;
    if (m_reason.isEmpty())
        m_reason = QFileInfo(program).fileName() + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ")
                   + QString::fromLocal8Bit(tool.readAllStandardError()).trimmed() + tool.errorString();
    return false;
}

bool FuseVolume::Make(int megabytes)
{
    if (m_kind == VolumeKind::Sshfs) {
        if (!QDir().mkdir(m_mountPoint)) {
            m_reason = QStringLiteral("cannot make the mount point");
            return false;
        }
        m_server = std::make_unique<SshServer>();
        m_faulty = m_server->Faulty();
        m_reason = m_server->Reason();
        return m_server->IsRunning();
    }
    QFile image(m_image);
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(megabytes) << 20)) {
        m_reason = QStringLiteral("cannot make the image file");
        return false;
    }
    image.close();
    if (!QDir().mkdir(m_mountPoint)) {
        m_reason = QStringLiteral("cannot make the mount point");
        return false;
    }
    switch (m_kind) {
    case VolumeKind::Fat: {
        const QString mkfs = Program(QStringLiteral("mkfs.fat"), "dosfstools");
        return !mkfs.isEmpty() && RunTool(mkfs, {m_image});
    }
    case VolumeKind::Exfat: {
        const QString mkfs = Program(QStringLiteral("mkfs.exfat"), "exfatprogs");
        return !mkfs.isEmpty() && RunTool(mkfs, {m_image});
    }
    case VolumeKind::Ntfs: {
        const QString mkfs = Program(QStringLiteral("mkntfs"), "ntfs-3g");
        return !mkfs.isEmpty()
               && RunTool(mkfs, {QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("-q"), m_image});
    }
    case VolumeKind::Sshfs: break;
    }
    return false;
}

bool FuseVolume::Mount()
{
    QString program;
    QStringList arguments;
    // Each program stays in the foreground, as this process's child.
    switch (m_kind) {
    case VolumeKind::Fat:
        program = Program(QStringLiteral("fusefat"), "fusefat");
        arguments = {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"), m_image,
                     m_mountPoint};
        break;
    case VolumeKind::Exfat: {
        // exfat-fuse mounts block devices only: the image goes on a loop
        // device, which needs root.
        program = Program(QStringLiteral("mount.exfat-fuse"), "exfat-fuse");
        const QString losetup = Program(QStringLiteral("losetup"), "mount");
        if (program.isEmpty() || losetup.isEmpty())
            return false;
        if (!RunTool(losetup, {QStringLiteral("--find"), QStringLiteral("--show"), m_image}, &m_loopDevice)) {
            m_faulty = false;
            m_reason = QStringLiteral("no loop device for the exFAT image (it needs root): ") + m_reason;
            return false;
        }
        // -d keeps it in the foreground; its debugging output is not wanted.
        arguments = {QStringLiteral("-d"), m_loopDevice, m_mountPoint};
        break;
    }
    case VolumeKind::Ntfs:
        program = Program(QStringLiteral("ntfs-3g"), "ntfs-3g");
        arguments = {QStringLiteral("-o"), QStringLiteral("no_detach"), m_image, m_mountPoint};
        break;
    case VolumeKind::Sshfs:
        program = Program(QStringLiteral("sshfs"), "sshfs");
        arguments = m_server->SshfsArguments(m_mountPoint);
        break;
    }
    if (program.isEmpty())
        return false;

    m_daemon.setProgram(program);
    m_daemon.setArguments(arguments);
    m_daemon.setStandardInputFile(QProcess::nullDevice());
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    if (m_kind == VolumeKind::Exfat)
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
    else
        m_daemon.setStandardErrorFile(m_dir.filePath(QStringLiteral("daemon.log")));
    // The file system goes with the test process, also when that one
    // crashes: the program unmounts it when it is told to end.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start();
    const QDeadlineTimer deadline(MountTimeoutMs);
    bool mounted = false;
    // Waiting for the program to end a moment at a time tells when it gave
    // up.
    while (!deadline.hasExpired()) {
        if (IsFuseMount(m_mountPoint)) {
            mounted = true;
            break;
        }
        if (m_daemon.waitForFinished(5))
            break;
    }
    if (!m_loopDevice.isEmpty()) {
        // Freed by the kernel once the program lets go of it.
        RunTool(Program(QStringLiteral("losetup"), "mount"), {QStringLiteral("-d"), m_loopDevice});
    }
    if (!mounted) {
        QFile log(m_dir.filePath(QStringLiteral("daemon.log")));
        const QString said = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed()
                                                           : QString();
        m_reason = QFileInfo(program).fileName()
                   + (m_kind == VolumeKind::Sshfs ? QStringLiteral(" did not mount the folder: ")
                                                  : QStringLiteral(" did not mount the image: "))
                   + said + m_daemon.errorString();
        Unmount();
        return false;
    }
    return true;
}

bool FuseVolume::Fill() const
{
    QFile filler(m_mountPoint + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A volume refuses a write that does not fit whole: smaller and smaller
    // blocks take what is left.
    for (const int size : {64 * 1024, 4096, 512, 1}) {
        const QByteArray block(size, 'f');
        while (filler.write(block) == block.size()) {
        }
        if (filler.error() == QFileDevice::NoError)
            return false;
        filler.unsetError();
    }
    return true;
}

void FuseVolume::Unmount()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
    if (fusermount.isEmpty())
        fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
    if (IsFuseMount(m_mountPoint) && !fusermount.isEmpty()) {
        // A folder of the volume still in use (a test that failed half-way)
        // keeps it busy: then it is detached now and goes when let go.
        if (QProcess::execute(fusermount, {QStringLiteral("-u"), m_mountPoint}) != 0)
            QProcess::execute(fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    }
    if (!m_daemon.waitForFinished(MountTimeoutMs)) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(MountTimeoutMs)) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }
}
