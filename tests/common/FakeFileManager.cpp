// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FakeFileManager.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QUuid>

#include <atomic>
#include <csignal>

#include <sys/prctl.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObjectPath = QStringLiteral("/org/freedesktop/FileManager1");

// Everything may talk to everything; no service directories, so nothing is
// ever started on demand.
QByteArray BusConfiguration(const QString& socketFolder)
{
    return QByteArrayLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=")
           + QFile::encodeName(socketFolder)
           + QByteArrayLiteral("</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n");
}

QString DaemonProgram()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (!onPath.isEmpty())
        return onPath;
    // The usual folders still serve when PATH leads elsewhere, for instance after
    // FakePrograms::UseAsPath.
    return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

} // namespace

// Each step that fails leaves its reason in m_error and returns with m_address empty, which is
// what IsRunning() looks at.
PrivateSessionBus::PrivateSessionBus()
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString program = DaemonProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    const QString configuration = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly) || file.write(BusConfiguration(m_folder.path())) < 0) {
        m_error = QStringLiteral("cannot write ") + configuration;
        return;
    }
    // Closing flushes the buffered text, so the daemon finds the whole configuration when it
    // starts.
    file.close();

    m_daemon.setProgram(program);
    // Without forking, the daemon remains the very process that m_daemon holds, so the death
    // signal below and the destructor's terminate() reach it. It prints its address on standard
    // output.
    m_daemon.setArguments({QStringLiteral("--config-file=") + configuration,
                           QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    m_daemon.setStandardInputFile(QProcess::nullDevice());
    // The bus goes with the test process, also when that one crashes.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Warnings on standard error must not mix with the address; they are read separately for the
    // error text.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    QByteArray output;
    // The address may arrive in pieces and is complete once its newline is there. One deadline
    // covers all the waits together, so a slow trickle cannot stretch them beyond ten seconds.
    while (!output.contains('\n') && !deadline.hasExpired()) {
        if (!m_daemon.waitForReadyRead(int(deadline.remainingTime())))
            break;
        output += m_daemon.readAllStandardOutput();
    }
    const QString address = QString::fromUtf8(output).section(u'\n', 0, 0).trimmed();
    if (address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address: ")
                  + QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    m_address = address;
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // The daemon gets five seconds to end by itself before it is killed. Waiting here means
    // m_daemon is not destroyed while its process still runs.
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

void PrivateSessionBus::UseAsSessionBus() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

// The object that the bus calls reach. ShowItems runs in the thread of FakeFileManager, while
// Calls and SetFailing run in the test's thread, hence the mutex around the list and the atomic
// flag.
class FileManagerObject : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    void SetFailing(bool failing) { m_failing = failing; }

    std::vector<ShowItemsCall> Calls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        ShowItemsCall call;
        for (const QString& uri : uris)
            call.uris.push_back(uri.toStdString());
        call.startupId = startupId.toStdString();
        {
            // The call is noted before any reply goes out, so a caller that has its answer finds
            // the call in Calls(), also when the answer is an error.
            QMutexLocker locker(&m_mutex);
            m_calls.push_back(call);
        }
        if (m_failing)
            sendErrorReply(QDBusError::Failed, QStringLiteral("The file manager cannot show it."));
    }

private:
    mutable QMutex m_mutex;
    std::vector<ShowItemsCall> m_calls;
    std::atomic<bool> m_failing = false;
};

FakeFileManager::FakeFileManager(const QString& busAddress)
    : m_connectionName(QStringLiteral("fake-file-manager-")
                       + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_object(std::make_unique<FileManagerObject>())
{
    m_thread.start();
    // Qt runs the slots in the thread the object lives in, so the move comes before the object is
    // registered and can be called.
    m_object->moveToThread(&m_thread);
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
    // The service name is taken last: whoever sees it on the bus finds the object already there.
    m_registered = connection.isConnected()
                   && connection.registerObject(kObjectPath, m_object.get(), QDBusConnection::ExportAllSlots)
                   && connection.registerService(kService);
}

FakeFileManager::~FakeFileManager()
{
    {
        // This handle must be gone before disconnectFromBus, since the connection stays open as
        // long as a handle refers to it.
        QDBusConnection connection(m_connectionName);
        connection.unregisterService(kService);
        connection.unregisterObject(kObjectPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    // A QThread must not be destroyed while it runs. Once it has finished, m_object can also be
    // deleted from this thread.
    m_thread.wait();
}

void FakeFileManager::SetFailing(bool failing)
{
    m_object->SetFailing(failing);
}

std::vector<ShowItemsCall> FakeFileManager::Calls() const
{
    return m_object->Calls();
}

#include "FakeFileManager.moc"
