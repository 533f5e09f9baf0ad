// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SshServer.h"

#include "common/OtherUser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ToolTimeoutMs = 30000;
constexpr int StartTimeoutMs = 10000;
// A port found free may be taken by another process before the server binds
// it: then another one is tried.
constexpr int PortAttempts = 5;

// The child's exit status when it could not become the server's user.
constexpr int NotDropped = 97;

// A port of the loopback address that nothing listens on now; 0 when none
// could be had.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Listening(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The folder to keep the server's files in: the temporary folder, or when
// the server runs as another user, the nearest folder above it that every
// user may pass through, as the temporary folder's own root is.
QString Base(bool otherUser)
{
    QString folder = QDir::cleanPath(QDir::tempPath());
    if (!otherUser)
        return folder;
    QString base = folder;
    for (QString step = folder; step != QStringLiteral("/") && !step.isEmpty();
         step = QFileInfo(step).path()) {
        if (!(QFileInfo(step).permissions() & QFile::ExeOther))
            base = QFileInfo(step).path();
    }
    return base;
}

// A value inside an -o option of sshfs, whose commas part options.
QString OptionValue(QString value)
{
    return value.replace(u'\\', QStringLiteral("\\\\")).replace(u',', QStringLiteral("\\,"));
}

} // namespace

SshServer::SshServer()
    : m_dropRights(::geteuid() == 0)
    , m_dir(Base(m_dropRights) + QStringLiteral("/ssh-server-XXXXXX"))
{
    if (!m_dir.isValid()) {
        Fail(QStringLiteral("no temporary folder"), false);
        return;
    }
    const passwd* user = m_dropRights ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    if (user == nullptr) {
        Fail(QStringLiteral("no user to serve the folder as"), false);
        return;
    }
    m_user = QString::fromLocal8Bit(user->pw_name);
    m_uid = user->pw_uid;
    m_gid = user->pw_gid;
    m_served = m_dir.filePath(QStringLiteral("served"));
    if (MakeKeys())
        m_running = Start();
}

SshServer::~SshServer()
{
    Stop();
}

void SshServer::Fail(const QString& reason, bool faulty)
{
    if (m_reason.isEmpty()) {
        m_reason = reason;
        m_faulty = faulty;
    }
}

QString SshServer::Program(const QString& name, const char* package)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (found.isEmpty())
        Fail(name + QStringLiteral(" is not installed (Debian package ") + QString::fromLatin1(package)
                 + QStringLiteral("; scripts/install-deps.sh installs it)"),
             true);
    return found;
}

bool SshServer::RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(ToolTimeoutMs);
    if (finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return true;
    if (!finished)
        tool.kill();
    tool.waitForFinished();
    Fail(QFileInfo(program).fileName() + u' ' + arguments.join(u' ') + QStringLiteral(" failed: ")
             + QString::fromLocal8Bit(tool.readAllStandardError()).trimmed() + tool.errorString(),
         true);
    return false;
}

// The server's files go to a folder of its user's, the client's to one of
// the test's; each key file is readable by its owner alone, as ssh and sshd
// ask.
bool SshServer::MakeKeys()
{
    const QString keygen = Program(QStringLiteral("ssh-keygen"), "openssh-client");
    if (keygen.isEmpty())
        return false;
    QDir dir(m_dir.path());
    // The server's user passes through the folder to its own.
    if (!QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                 | QFile::ExeGroup)
        || !dir.mkdir(QStringLiteral("server")) || !dir.mkdir(QStringLiteral("client"))
        || !dir.mkdir(QStringLiteral("served"))) {
        Fail(QStringLiteral("cannot make the server's folders"), false);
        return false;
    }
    const QString server = m_dir.filePath(QStringLiteral("server"));
    const QString client = m_dir.filePath(QStringLiteral("client"));
    const QStringList key = {QStringLiteral("-q"),
                             QStringLiteral("-t"),
                             QStringLiteral("ed25519"),
                             QStringLiteral("-N"),
                             QString(),
                             QStringLiteral("-C"),
                             QStringLiteral("tessivar-test"),
                             QStringLiteral("-f")};
    if (!RunTool(keygen, key + QStringList{server + QStringLiteral("/host")})
        || !RunTool(keygen, key + QStringList{client + QStringLiteral("/client")}))
        return false;
    if (!QFile::copy(client + QStringLiteral("/client.pub"), server + QStringLiteral("/authorized_keys"))) {
        Fail(QStringLiteral("cannot write the authorized key"), false);
        return false;
    }
    QFile::setPermissions(m_dir.filePath(QStringLiteral("server")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(m_dir.filePath(QStringLiteral("client")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!OtherUser::Own(server) || !OtherUser::Own(m_served)) {
        Fail(QStringLiteral("cannot give the server's folders to its user"), false);
        return false;
    }
    return true;
}

bool SshServer::Start()
{
    const QString sshd = Program(QStringLiteral("sshd"), "openssh-server");
    if (sshd.isEmpty() || Program(QStringLiteral("sshfs"), "sshfs").isEmpty())
        return false;
    const QString server = m_dir.filePath(QStringLiteral("server"));
    const QString config = server + QStringLiteral("/sshd_config");
    const QString log = m_dir.filePath(QStringLiteral("sshd.log"));
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    const bool drop = m_dropRights;
    for (int attempt = 0; attempt < PortAttempts; ++attempt) {
        m_port = FreePort();
        // The keys lie in the temporary folder, which every user may write
        // to: sshd's check of the folders above the key file would refuse
        // them. The unprivileged user has no password, which sshd without
        // PAM takes for a locked account.
        const QString text = QStringLiteral("ListenAddress 127.0.0.1:%1\n").arg(m_port)
                             + QStringLiteral("HostKey ") + server + QStringLiteral("/host\n")
                             + QStringLiteral("AuthorizedKeysFile ") + server
                             + QStringLiteral("/authorized_keys\n"
                                              "AllowUsers ")
                             + m_user
                             + QStringLiteral("\n"
                                              "PidFile none\n"
                                              "StrictModes no\n"
                                              "UsePAM yes\n"
                                              "PubkeyAuthentication yes\n"
                                              "PasswordAuthentication no\n"
                                              "KbdInteractiveAuthentication no\n"
                                              "PrintMotd no\n"
                                              "Subsystem sftp internal-sftp\n"
                                              "LogLevel ERROR\n");
        if (m_port == 0 || !WriteText(config, text) || !OtherUser::Own(config)) {
            Fail(QStringLiteral("cannot write the server's configuration"), false);
            return false;
        }
        // sshd wants its own path whole; it stays in the foreground and
        // writes its log to the standard error output.
        m_daemon.setProgram(sshd);
        m_daemon.setArguments({QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        m_daemon.setStandardInputFile(QProcess::nullDevice());
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(log);
        m_daemon.setChildProcessModifier([drop, uid, gid] {
            if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(NotDropped);
            // Set after the change of user, which clears it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        m_daemon.start();
        const QDeadlineTimer deadline(StartTimeoutMs);
        // Waiting for the process to end a moment at a time tells when it
        // gave up.
        while (!Listening(m_port) && !deadline.hasExpired()) {
            if (m_daemon.waitForFinished(5))
                break;
        }
        if (m_daemon.state() != QProcess::NotRunning && Listening(m_port)) {
            const QString hostKey = ReadAll(server + QStringLiteral("/host.pub"));
            if (!WriteText(m_dir.filePath(QStringLiteral("client/known_hosts")),
                           QStringLiteral("[127.0.0.1]:%1 ").arg(m_port) + hostKey + u'\n')) {
                Fail(QStringLiteral("cannot write the known host key"), false);
                return false;
            }
            return true;
        }
        Stop();
        if (m_daemon.exitCode() == NotDropped) {
            Fail(QStringLiteral("the server could not give up root's rights"), false);
            return false;
        }
    }
    Fail(QStringLiteral("sshd did not start: ") + ReadAll(log), true);
    return false;
}

void SshServer::Stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(StartTimeoutMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

QStringList SshServer::SshfsArguments(const QString& mountPoint) const
{
    const QString client = m_dir.filePath(QStringLiteral("client"));
    QStringList arguments = {QStringLiteral("-f"), QStringLiteral("-F"), QStringLiteral("/dev/null")};
    const QStringList options = {
        QStringLiteral("port=%1").arg(m_port),
        QStringLiteral("IdentityFile=") + OptionValue(client + QStringLiteral("/client")),
        QStringLiteral("IdentitiesOnly=yes"),
        QStringLiteral("UserKnownHostsFile=") + OptionValue(client + QStringLiteral("/known_hosts")),
        QStringLiteral("GlobalKnownHostsFile=/dev/null"),
        QStringLiteral("StrictHostKeyChecking=yes"),
        QStringLiteral("BatchMode=yes"),
        QStringLiteral("LogLevel=ERROR"),
    };
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    arguments << m_user + QStringLiteral("@127.0.0.1:") + m_served << mountPoint;
    return arguments;
}
