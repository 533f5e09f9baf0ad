// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "support/Folders.h"
#include "support/PathBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace HandOverMessage {
namespace {

// The path without "." and ".." parts and doubled slashes; ".." at the root
// stays at the root, as the system takes it.
QString Cleaned(const QString& path)
{
    QString cleaned = QDir::cleanPath(path);
    while (cleaned.startsWith(QStringLiteral("/../")))
        cleaned.remove(0, 3);
    return cleaned == QStringLiteral("/..") ? QStringLiteral("/") : cleaned;
}

// The end of a message: the empty line after the paths. Paths are never
// empty, so the first empty line is the end.
qsizetype EndOf(const QByteArray& received)
{
    if (received.startsWith('\n'))
        return 0;
    const qsizetype at = received.indexOf("\n\n");
    return at < 0 ? -1 : at + 1;
}

} // namespace

QByteArray Encode(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths) {
        std::optional<QByteArray> bytes = PathBytes::Encode(path);
        if (!bytes || !bytes->startsWith('/') || bytes->contains('\0'))
            continue;
        // No path holds a NUL: it stands for a line break of the name, which
        // would end the line.
        message += bytes->replace('\n', '\0');
        message += '\n';
    }
    message += '\n';
    return message;
}

QStringList Decode(const QByteArray& body)
{
    QStringList paths;
    for (QByteArray& line : body.split('\n')) {
        if (!line.startsWith('/'))
            continue;
        paths.append(Cleaned(PathBytes::Decode(line.replace('\0', '\n'))));
    }
    return paths;
}

std::optional<QStringList> Parse(const QByteArray& received)
{
    const qsizetype end = EndOf(received);
    if (end < 0)
        return std::nullopt;
    return Decode(received.left(end));
}

} // namespace HandOverMessage

namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kLockTimeoutMs = 5000;
// Connections read at once; Qt holds as many more accepted ones, and the
// system's queue the rest, so a flood holds few of the program's files.
constexpr int kMaxReading = 16;
// How often the program looks whether its socket still listens.
constexpr int kListenCheckMs = 1000;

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
        m_server->setMaxPendingConnections(kMaxReading);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    }
    if (!m_server->listen(m_socketPath))
        return false;
    if (m_listenCheck == nullptr) {
        // The server stops for good when taking a connection fails (no file
        // left to open it with) and removes its socket without a word.
        m_listenCheck = new QTimer(this);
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
    while (m_pending.size() < kMaxReading) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (socket == nullptr)
            return;
        if (!SameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_pending.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        // The whole message, and the answer, within the deadline.
        QTimer::singleShot(m_messageDeadline, socket, [this, socket] { Drop(socket); });
        Read(socket);
    }
}

void SingleInstance::Drop(QLocalSocket* socket)
{
    m_pending.remove(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    // A connection waiting its turn takes the place.
    QMetaObject::invokeMethod(this, &SingleInstance::Accept, Qt::QueuedConnection);
}

void SingleInstance::Read(QLocalSocket* socket)
{
    const auto found = m_pending.find(socket);
    if (found == m_pending.end())
        return;
    QByteArray& received = found.value();
    // Only the bytes just read can end the message: a message sent in many
    // small parts is searched once, not once per part.
    const qsizetype unsearched = std::max<qsizetype>(0, received.size() - 1);
    received += socket->read(HandOverMessage::kMaxSize + 1 - received.size());
    const bool whole = received.startsWith('\n') || received.indexOf("\n\n", unsearched) >= 0;
    const std::optional<QStringList> paths = whole ? HandOverMessage::Parse(received) : std::nullopt;
    if (!paths) {
        if (received.size() > HandOverMessage::kMaxSize)
            Drop(socket);
        return;
    }
    m_pending.erase(found);
    socket->write(HandOverMessage::Accepted());
    socket->disconnectFromServer();
    QMetaObject::invokeMethod(this, &SingleInstance::Accept, Qt::QueuedConnection);
    Q_EMIT DocumentsArrived(*paths);
}
