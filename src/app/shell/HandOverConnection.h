// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QLocalSocket;

// One connection of a later launch to the running program, read as its bytes
// arrive: once its message (HandOverMessage) is whole it is answered and its
// paths are handed on. It ends when its peer goes, when it sends more than a
// message may hold, or when its deadline passes before its message is whole
// and answered. Until then an idle connection costs nothing but its socket:
// it holds up no other.
class HandOverConnection : public QObject
{
    Q_OBJECT

public:
    // socket: connected, taken as a child. deadline: the milliseconds it
    // has for its whole message and the answer.
    HandOverConnection(QLocalSocket* socket, int deadline, QObject* parent = nullptr);

    // Reads what has arrived. It reads by itself as bytes arrive; once its
    // signals are connected, a first read takes what came before.
    void Read();

    // Ends the connection unanswered.
    void Drop();

Q_SIGNALS:
    // The message is whole and answered; its paths (possibly none).
    void Arrived(const QStringList& paths);
    // The connection is over, answered or not; the object goes once the
    // event loop has its turn.
    void Ended();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QLocalSocket* m_socket;
    QByteArray m_received;
    int m_deadline = 0; // the timer's id
    bool m_answered = false;
    bool m_ended = false;
};
