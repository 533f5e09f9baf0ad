// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The message a later launch sends to the running program: one absolute path
// per line, each the path's own bytes (PathBytes; a name that is not valid
// UTF-8 travels as it is) with a NUL for each line break, then an empty line.
// The running program answers "OK" once it has the whole message.
namespace HandOverMessage {

// The message for paths. Paths that are not absolute, or that hold a NUL,
// name no item and are left out.
QByteArray Encode(const QStringList& paths);

// The paths of a message body (the lines before the empty line), as the
// texts of their bytes. Lines that are not absolute paths are dropped; the
// others come back with their line breaks, cleaned of "." and ".." parts and
// doubled slashes.
QStringList Decode(const QByteArray& body);

// What the running program reads of the bytes received so far: nothing
// while the message is not whole, then the paths of its body (Decode).
// Bytes after the end of the message are not read.
std::optional<QStringList> Parse(const QByteArray& received);

// The answer of the running program.
inline QByteArray Accepted()
{
    return QByteArrayLiteral("OK\n");
}

// The most a message may hold; a longer one is cut off unread.
inline constexpr qsizetype kMaxSize = 16 * 1024 * 1024;

} // namespace HandOverMessage

// One running program per user. A launch either hands its documents to the
// program already running and ends, or becomes the program that later
// launches hand theirs to.
//
// The meeting point is a local socket in the user's runtime folder, which
// only the user can enter; the socket itself is made for the user alone, and
// a connection from another user is dropped unread. A lock file next to the
// socket keeps two launches at the same moment from both taking the place.
//
// No later launch can wear the running program down: each connection has a
// deadline for its message, only a few are read at a time (the others wait
// their turn, so that idle connections cannot use up the program's open
// files), and should the socket stop listening all the same, the program
// listens again.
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
    void Read(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);

    QString m_socketPath;
    int m_answerTimeout = 30000;
    int m_messageDeadline = 10000;
    QLocalServer* m_server = nullptr;
    QTimer* m_listenCheck = nullptr;
    // The connections being read, with what each has sent so far.
    QHash<QLocalSocket*, QByteArray> m_pending;
};
