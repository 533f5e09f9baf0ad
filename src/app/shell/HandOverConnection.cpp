// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/HandOverConnection.h"

#include "app/shell/HandOverMessage.h"

#include <QLocalSocket>
#include <QTimerEvent>

#include <algorithm>

HandOverConnection::HandOverConnection(QLocalSocket* socket, int deadline, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_deadline(startTimer(deadline))
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &HandOverConnection::Read);
    connect(m_socket, &QLocalSocket::disconnected, this, &HandOverConnection::Drop);
}

void HandOverConnection::Read()
{
    // Bytes after the end of the message are not read.
    if (m_answered || m_ended)
        return;
    // Only the bytes just read can end the message: a message sent in many
    // small parts is searched once, not once per part.
    const qsizetype unsearched = std::max<qsizetype>(0, m_received.size() - 1);
    // What has arrived, up to one byte beyond the most a message may hold;
    // a read of that most would make room for all of it for every few bytes.
    const qint64 room = HandOverMessage::kMaxSize + 1 - m_received.size();
    m_received += m_socket->read(std::min(m_socket->bytesAvailable(), room));
    const bool whole = m_received.startsWith('\n') || m_received.indexOf("\n\n", unsearched) >= 0;
    const std::optional<QStringList> paths = whole ? HandOverMessage::Parse(m_received) : std::nullopt;
    if (!paths) {
        if (m_received.size() > HandOverMessage::kMaxSize)
            Drop();
        return;
    }
    m_answered = true;
    m_received = QByteArray();
    m_socket->write(HandOverMessage::Accepted());
    // The connection ends once the answer is out (or at the deadline).
    m_socket->disconnectFromServer();
    Q_EMIT Arrived(*paths);
}

void HandOverConnection::Drop()
{
    if (m_ended)
        return;
    m_ended = true;
    killTimer(m_deadline);
    m_socket->disconnect(this);
    m_socket->abort();
    // A handler of this connection's own signal may be running: the object
    // goes once the event loop has its turn.
    deleteLater();
    Q_EMIT Ended();
}

void HandOverConnection::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_deadline)
        Drop();
}
