// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An SSH server of the test's own on the loopback address, serving one
// folder over SFTP, for the life of the object: the system's sshd started
// with a configuration, a host key and a client key made for it in a
// temporary folder, on a free port. The system's SSH configuration is
// neither read nor touched (only its PAM stack checks the account, as for
// any login). Run as root, the server runs as the unprivileged user
// ("nobody"), which owns the served folder; run by any other user, as that
// user. The server goes with the object, and with the test process.
class SshServer
{
public:
    SshServer();
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    bool IsRunning() const { return m_running; }
    // Why the server is not running, and whether for a reason to mend (a
    // program that the install script puts there is missing or failed).
    QString Reason() const { return m_reason; }
    bool Faulty() const { return m_faulty; }

    // The folder served, as the server's user owns it.
    QString Served() const { return m_served; }
    // The sshfs arguments that mount the served folder at mountPoint with
    // the client key, trusting only this server's host key.
    QStringList SshfsArguments(const QString& mountPoint) const;

private:
    bool MakeKeys();
    bool Start();
    void Stop();
    QString Program(const QString& name, const char* package);
    bool RunTool(const QString& program, const QStringList& arguments);
    void Fail(const QString& reason, bool faulty);

    bool m_dropRights;
    QTemporaryDir m_dir;
    QString m_served;
    QString m_user;
    quint32 m_uid = 0;
    quint32 m_gid = 0;
    int m_port = 0;
    QProcess m_daemon;
    bool m_running = false;
    bool m_faulty = false;
    QString m_reason;
};
