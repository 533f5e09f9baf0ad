// SPDX-License-Identifier: GPL-3.0-or-later
// The peers a launch meets at the single-instance socket: a running program
// with an event loop of its own, and connections that send nothing.
#pragma once

#include "app/shell/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalServer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

inline void PrintTo(SingleInstance::Role role, std::ostream* out)
{
    switch (role) {
    case SingleInstance::Role::Primary: *out << "Primary"; return;
    case SingleInstance::Role::HandedOver: *out << "HandedOver"; return;
    case SingleInstance::Role::HandOverFailed: *out << "HandOverFailed"; return;
    case SingleInstance::Role::Alone: *out << "Alone"; return;
    }
}

// The running program: a thread of its own with its event loop, so that a
// launch in the test's thread can wait for its answer.
class RunningProgram
{
public:
    RunningProgram()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }

    ~RunningProgram()
    {
        InThread([this] { m_objects.clear(); });
        m_thread.quit();
        m_thread.wait();
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Claims the socket as a launch would; messageDeadline 0 keeps the
    // program's own.
    SingleInstance::Role Claim(const QString& socketPath, int messageDeadline = 0)
    {
        SingleInstance::Role role = SingleInstance::Role::Alone;
        InThread([&] {
            auto instance = std::make_unique<SingleInstance>(socketPath);
            if (messageDeadline > 0)
                instance->SetMessageDeadline(messageDeadline);
            role = instance->Claim({});
            QObject::connect(instance.get(), &SingleInstance::DocumentsArrived, instance.get(),
                             [this](const QStringList& paths) {
                                 QMutexLocker lock(&m_mutex);
                                 m_received.append(paths);
                             });
            m_objects.push_back(std::move(instance));
        });
        return role;
    }

    // A server that takes connections and never answers.
    void ListenSilently(const QString& socketPath)
    {
        InThread([&] {
            auto server = std::make_unique<QLocalServer>();
            ASSERT_TRUE(server->listen(socketPath));
            m_objects.push_back(std::move(server));
        });
    }

    // Stops the listening of every server of the program, as a server does
    // when it fails to take a connection: it closes and removes its socket.
    void StopListening()
    {
        InThread([&] {
            for (const auto& object : m_objects) {
                for (QLocalServer* server : object->findChildren<QLocalServer*>())
                    server->close();
            }
        });
    }

    // Whether the program still looks, now and then, whether its socket
    // listens; it stops looking once it has found its place taken.
    bool WatchesItsPlace()
    {
        bool watches = false;
        InThread([&] {
            for (const auto& object : m_objects) {
                const auto* check = object->findChild<QTimer*>(QStringLiteral("listenCheck"));
                watches = watches || (check != nullptr && check->isActive());
            }
        });
        return watches;
    }

    QList<QStringList> Received()
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    void InThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    QMutex m_mutex;
    QList<QStringList> m_received;
    std::vector<std::unique_ptr<QObject>> m_objects;
};

// Connections to a socket that send nothing and stay open while this lives.
class IdleConnections
{
public:
    // Opens count connections, or as many as the program takes before it
    // stops taking any for far longer than a busy machine could explain.
    IdleConnections(const QString& socketPath, int count)
    {
        const QByteArray path = QFile::encodeName(socketPath);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // A full queue of the listening socket says "try again" until the
        // program has taken a connection from it.
        auto lastProgress = std::chrono::steady_clock::now();
        while (int(m_sockets.size()) < count
               && std::chrono::steady_clock::now() - lastProgress < std::chrono::seconds(30)) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                m_sockets.push_back(fd);
                lastProgress = std::chrono::steady_clock::now();
                continue;
            }
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN)
                break; // nobody listens any more
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~IdleConnections()
    {
        for (const int fd : m_sockets)
            ::close(fd);
    }

    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    int Opened() const { return int(m_sockets.size()); }

private:
    std::vector<int> m_sockets;
};
