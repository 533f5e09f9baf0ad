// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/SingleInstance.h"

#include "app/shell/HandOverConnection.h"
#include "app/shell/HandOverMessage.h"
#include "support/Folders.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kLockTimeoutMs = 5000;
// How often the program looks whether its socket still listens.
constexpr int kListenCheckMs = 1000;

// How many connections may be open at once: a quarter of the open files the
// program may have, so that a flood leaves it files for its own work (and
// for taking the next connection, which else stops the server).
std::size_t OpenConnectionsMax()
{
    constexpr rlim_t kLeast = 16;
    constexpr rlim_t kMost = 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return kLeast;
    return std::size_t(std::clamp(limit.rlim_cur / 4, kLeast, kMost));
}

// Whether the program at the other end runs as the same user as this one.
bool SameUser(const QLocalSocket* socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// After a connection failed: whether no program runs there. Only a socket
// that is missing or that nobody listens on says so; one that is slow to
// answer belongs to a live program.
bool NobodyListens(const QLocalSocket& socket)
{
    const auto error = socket.error();
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultSocketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return folder + u'/' + Folders::ExecutableName() + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::Claim(const QStringList& documents)
{
    if (m_socketPath.isEmpty())
        return Role::Alone;
    // While the lock is held no other launch can find the socket missing and
    // put its own in its place; a lock left by a program that died is taken
    // over.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kLockTimeoutMs);
    switch (Send(documents)) {
    case Sent::Delivered: return Role::HandedOver;
    case Sent::NotTaken: return Role::HandOverFailed;
    case Sent::NoServer: break;
    }
    if (!locked || !Listen())
        return Role::Alone;
    return Role::Primary;
}

SingleInstance::Sent SingleInstance::Send(const QStringList& documents) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return NobodyListens(socket) ? Sent::NoServer : Sent::NotTaken;
    socket.write(HandOverMessage::Encode(documents));
    const QDeadlineTimer deadline(m_answerTimeout);
    QByteArray answer;
    for (;;) {
        answer += socket.readAll();
        if (answer.contains('\n') || deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            break;
        const int wait = int(deadline.remainingTime());
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(wait);
        else
            socket.waitForReadyRead(wait);
    }
    socket.abort();
    return answer == HandOverMessage::Accepted() ? Sent::Delivered : Sent::NotTaken;
}

bool SingleInstance::Listen()
{
    // Here no program answers on the socket: whatever lies there is left by
    // one that ended.
    QLocalServer::removeServer(m_socketPath);
    if (m_server == nullptr) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_openMax = OpenConnectionsMax();
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    }
    if (!m_server->listen(m_socketPath))
        return false;
    if (m_listenCheck == nullptr) {
        // The server stops for good when taking a connection fails (no file
        // left to open it with) and removes its socket without a word.
        m_listenCheck = new QTimer(this);
        m_listenCheck->setObjectName(QStringLiteral("listenCheck"));
        connect(m_listenCheck, &QTimer::timeout, this, &SingleInstance::ListenAgain);
        m_listenCheck->start(kListenCheckMs);
    }
    return true;
}

void SingleInstance::ListenAgain()
{
    if (m_server->isListening())
        return;
    // As at a launch: under the lock, and only where no other program has
    // taken the place meanwhile (then this one goes on alone).
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return;
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(kConnectTimeoutMs) || !NobodyListens(probe)) {
        probe.abort();
        m_listenCheck->stop();
        return;
    }
    // A failed attempt (no file to listen with yet) is tried again at the
    // next check.
    Listen();
}

void SingleInstance::Accept()
{
    // Every connection waiting is taken, so that none waits in the system's
    // queue behind idle ones.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!SameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new HandOverConnection(socket, m_messageDeadline, this);
        const quint64 arrival = m_arrivals++;
        m_open.emplace(arrival, connection);
        // A connection answered is no longer waiting: it is not dropped for
        // a newer one while its answer goes out.
        connect(connection, &HandOverConnection::Arrived, this, [this, arrival](const QStringList& paths) {
            m_open.erase(arrival);
            Q_EMIT DocumentsArrived(paths);
        });
        connect(connection, &HandOverConnection::Ended, this, [this, arrival] { m_open.erase(arrival); });
        connection->Read();
        // A launch sends its message as soon as it is connected: the oldest
        // connection waiting is the one likeliest to be idle, the newest a
        // launch waiting for its answer.
        if (m_open.size() > m_openMax)
            m_open.begin()->second->Drop();
    }
}
