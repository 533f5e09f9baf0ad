// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

// A D-Bus session bus of the test's own: a dbus-daemon with a configuration
// that offers no services to start, so that no real file manager can come up
// in a test. Stopped when the object goes.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool IsRunning() const { return !m_address.isEmpty(); }
    QString Address() const { return m_address; }
    // Why the bus did not start.
    QString Error() const { return m_error; }

    // Makes this bus the process's session bus. Qt connects to the session
    // bus once per process, so this must come before its first use.
    void UseAsSessionBus() const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

class FileManagerObject;

// One ShowItems call as the file manager received it.
struct ShowItemsCall
{
    std::vector<std::string> uris;
    std::string startupId;
};

// org.freedesktop.FileManager1 on a bus, from construction to destruction.
// It answers on a thread of its own, since the caller waits for the reply
// without handling events.
class FakeFileManager
{
public:
    explicit FakeFileManager(const QString& busAddress);
    ~FakeFileManager();
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    // True once it owns the service name on the bus.
    bool IsRegistered() const { return m_registered; }

    // Answers every call with an error from now on (or again with success).
    void SetFailing(bool failing);

    std::vector<ShowItemsCall> Calls() const;

private:
    QString m_connectionName;
    QThread m_thread;
    std::unique_ptr<FileManagerObject> m_object;
    bool m_registered = false;
};
