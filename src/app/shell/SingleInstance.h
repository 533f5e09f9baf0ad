// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>

class HandOverConnection;
class QLocalServer;
class QTimer;

// One running program per user. A launch either hands its documents to the
// program already running and ends, or becomes the program that later
// launches hand theirs to.
//
// The meeting point is a local socket in the user's runtime folder, which
// only the user can enter; the socket itself is made for the user alone, and
// a connection from another user is dropped unread. A lock file next to the
// socket keeps two launches at the same moment from both taking the place.
//
// No later launch can wear the running program down or hold up another:
// every connection is read as its bytes arrive and has a deadline for its
// message; when more are open than a share of the program's open files, the
// oldest is dropped for the newest, so that idle connections cannot use up
// the program's files; and should the socket stop listening all the same,
// the program listens again.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        // This launch is the running program and listens for later launches.
        Primary,
        // A running program took the documents: this launch ends.
        HandedOver,
        // A running program did not take the connection or the message in
        // time.
        HandOverFailed,
        // There is no place to meet: this launch runs on its own.
        Alone,
    };

    // socketPath: where the socket lies; "" runs every launch on its own.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this program for the current user: in the user's runtime
    // folder, named after the executable; "" when there is no runtime folder.
    static QString DefaultSocketPath();

    // Hands documents (absolute paths) to the running program, or, when none
    // answers, takes its place (a socket left by a program that ended is
    // removed first).
    Role Claim(const QStringList& documents);

    // How long a launch waits for the running program to answer.
    void SetAnswerTimeout(int milliseconds) { m_answerTimeout = milliseconds; }

    // How long the running program gives a connection for its message.
    void SetMessageDeadline(int milliseconds) { m_messageDeadline = milliseconds; }

Q_SIGNALS:
    // A later launch handed over these paths (possibly none).
    void DocumentsArrived(const QStringList& paths);

private:
    enum class Sent { Delivered, NoServer, NotTaken };

    Sent Send(const QStringList& documents) const;
    bool Listen();
    void ListenAgain();
    void Accept();

    QString m_socketPath;
    int m_answerTimeout = 30000;
    int m_messageDeadline = 10000;
    QLocalServer* m_server = nullptr;
    QTimer* m_listenCheck = nullptr;
    // The connections waiting for their message, by their order of arrival,
    // and how many may wait.
    std::map<quint64, HandOverConnection*> m_open;
    quint64 m_arrivals = 0;
    std::size_t m_openMax = 0;
};
