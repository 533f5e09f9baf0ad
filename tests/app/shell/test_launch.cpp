// SPDX-License-Identifier: GPL-3.0-or-later
// The built program itself, started as the desktop starts it: its first
// window, the documents a later launch hands over, and its quitting.
#include "app/shell/HandOverPeers.h"
#include "app/shell/LayoutScale.h"
#include "common/CaseName.h"
#include "common/FileBytes.h"
#include "common/MachineFont.h"
#include "common/OtherUser.h"
#include "common/RawTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr int kTimeoutMs = 30000;

// The open-file limit a desktop session gives its programs.
constexpr rlim_t kDesktopFileLimit = 1024;

class LaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral(".config")));
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("files/sub")));
        ASSERT_TRUE(QDir().mkdir(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << Program().toStdString();
    }

    void TearDown() override
    {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kTimeoutMs);
            }
        }
    }

    static QString Program()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/tessivar-rename");
    }
    QString RuntimeFolder() const { return m_home.filePath(QStringLiteral("run")); }
    QString SocketPath() const { return RuntimeFolder() + QStringLiteral("/tessivar-rename.socket"); }
    QString Home(const QString& path) const { return m_home.filePath(path); }
    QString ListFile() const { return Home(QStringLiteral("Documents/Tessivar Rename.items")); }
    QString PrefsFile() const { return Home(QStringLiteral(".config/tessivar-rename.prefs")); }

    void WriteFile(const QString& path, const QByteArray& content = {})
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QStringList Lines(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString Pref(const QString& key) const
    {
        for (const QString& line : Lines(PrefsFile())) {
            if (line.section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
                return line.section(u'=', 1, 1);
        }
        return {};
    }

    // fileLimit: the launch's open-file limit; 0 keeps the test's own.
    QProcess& Launch(const QStringList& arguments, bool probe = false, rlim_t fileLimit = 0)
    {
        return Start(Program(), arguments, probe, fileLimit);
    }

    // Launches the program with arguments of any bytes, which a QProcess
    // argument (a text) could not carry: a shell hands them over, each byte
    // written as an octal escape.
    QProcess& LaunchBytes(const QList<QByteArray>& arguments, bool probe = false)
    {
        QString script = QStringLiteral("exec '") + Program() + u'\'';
        for (const QByteArray& argument : arguments) {
            script += QStringLiteral(" \"$(printf '");
            for (const char byte : argument)
                script += QStringLiteral("\\%1").arg(uint(quint8(byte)), 3, 8, QChar(u'0'));
            script += QStringLiteral("')\"");
        }
        return Start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, probe, 0);
    }

    QByteArray FilesBytes() const { return QFile::encodeName(Home(QStringLiteral("files"))) + '/'; }

    // inChild: a step the child takes before it runs the program.
    QProcess& Start(const QString& program, const QStringList& arguments, bool probe, rlim_t fileLimit,
                    const std::function<void()>& inChild = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Home(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), Home(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        environment.remove(QStringLiteral("TESSIVAR_START_PROBE"));
        if (probe)
            environment.insert(QStringLiteral("TESSIVAR_START_PROBE"), QStringLiteral("1"));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(Home(QStringLiteral("files")));
        process->setProgram(program);
        process->setArguments(arguments);
        if (fileLimit != 0 || inChild) {
            process->setChildProcessModifier([fileLimit, inChild] {
                rlimit limit{};
                if (fileLimit != 0 && ::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
                    limit.rlim_cur = fileLimit;
                    ::setrlimit(RLIMIT_NOFILE, &limit);
                }
                if (inChild)
                    inChild();
            });
        }
        process->start();
        EXPECT_TRUE(process->waitForStarted(kTimeoutMs));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Waits for a launch to end by itself; its exit status.
    static int Finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(kTimeoutMs)) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    // Waits until the program catches the signal (it has set up its
    // handling of the system's requests to end), as /proc tells.
    static bool WaitForCaught(const QProcess& process, int signal)
    {
        const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
        return QTest::qWaitFor(
            [&] {
                QFile file(status);
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                for (const QByteArray& line : file.readAll().split('\n')) {
                    if (line.startsWith("SigCgt:"))
                        return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1) != 0;
                }
                return false;
            },
            kTimeoutMs);
    }

    bool WaitForSocket() const
    {
        return QTest::qWaitFor([this] { return QFileInfo::exists(SocketPath()); }, kTimeoutMs);
    }

    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(LaunchTest, ProbeReportsTheShownWindowAndTheProgramQuitsByTheQuitRoad)
{
    WriteFile(PrefsFile(), "ShowNotice=False\n");
    QProcess& program = Launch({}, true);
    EXPECT_EQ(Finish(program), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^shown \\d+ 0\\n$")).match(out).hasMatch())
        << out.toStdString();
    // The closing step ran: it stores the window's state, the laid-out size
    // at the program's font.
    const QSize laidOut = LayoutScale::Scaled(QSize(572, 556), LayoutScale::Factor(MachineFont()));
    EXPECT_EQ(Pref(QStringLiteral("W")), QString::number(laidOut.width()));
    EXPECT_EQ(Pref(QStringLiteral("H")), QString::number(laidOut.height()));
    EXPECT_EQ(Pref(QStringLiteral("LastTab")), QStringLiteral("0"));
    EXPECT_FALSE(Pref(QStringLiteral("X")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SocketPath())) << "the socket goes with the program";
}

TEST_F(LaunchTest, LaterLaunchesHandTheirDocumentsToTheRunningProgram)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    WriteFile(Home(QStringLiteral("files/a.txt")));
    WriteFile(Home(QStringLiteral("files/sub/b.txt")));
    QProcess& running = Launch({});
    ASSERT_TRUE(WaitForSocket());

    QProcess& later = Launch(
        {QStringLiteral("a.txt"), QStringLiteral("missing.txt"), QStringLiteral("sub/../sub/b.txt")});
    EXPECT_EQ(Finish(later), 0);
    QProcess& empty = Launch({});
    EXPECT_EQ(Finish(empty), 0);
    EXPECT_EQ(running.state(), QProcess::Running);

    // The system's request to end the program quits it as the Quit command
    // does, saving the list.
    running.terminate();
    EXPECT_EQ(Finish(running), 0);
    EXPECT_EQ(Lines(ListFile()),
              (QStringList{Home(QStringLiteral("files/a.txt")), Home(QStringLiteral("files/sub/b.txt"))}));
}

TEST_F(LaunchTest, DocumentsOfTheFirstLaunchJoinTheReloadedList)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    WriteFile(Home(QStringLiteral("files/saved.txt")));
    WriteFile(Home(QStringLiteral("files/new.txt")));
    WriteFile(ListFile(), Home(QStringLiteral("files/saved.txt")).toUtf8() + '\n');
    QProcess& program = Launch({QStringLiteral("new.txt")}, true);
    EXPECT_EQ(Finish(program), 0);
    EXPECT_EQ(Lines(ListFile()),
              (QStringList{Home(QStringLiteral("files/saved.txt")), Home(QStringLiteral("files/new.txt"))}));
}

// File arguments are taken from the process's own bytes: a name that is not
// valid UTF-8 is listed as itself, not as its twin spelled with U+FFFD, at the
// first launch and when a later launch hands it over.
TEST_F(LaunchTest, NamesThatAreNotUtf8AreListedByteForByte)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    const QByteArray files = FilesBytes();
    ASSERT_TRUE(RawTree::MakeFile(files + "a\xff"));
    ASSERT_TRUE(RawTree::MakeFile(files + "a\xef\xbf\xbd"));
    ASSERT_TRUE(RawTree::MakeFolder(files + "d\xe9j\xe0"));
    ASSERT_TRUE(RawTree::MakeFile(files + "d\xe9j\xe0/\xc3\xa9\xe9"));
    ASSERT_TRUE(RawTree::MakeFile(files + "caf\xe9"));

    QProcess& running = LaunchBytes({"a\xff", files + "d\xe9j\xe0"});
    ASSERT_TRUE(WaitForSocket());
    QProcess& later = LaunchBytes({"d\xe9j\xe0/\xc3\xa9\xe9", files + "caf\xe9"});
    EXPECT_EQ(Finish(later), 0);
    running.terminate();
    EXPECT_EQ(Finish(running), 0);
    EXPECT_EQ(Bytes(ListFile()), files + "a\xff\n" + files + "d\xe9j\xe0\n" + files
                                     + "d\xe9j\xe0/\xc3\xa9\xe9\n" + files + "caf\xe9\n");
}

// Files named like the toolkit's options are documents, and so is every word
// after "--": the toolkit neither takes them nor loads a style sheet.
TEST_F(LaunchTest, FilesNamedLikeToolkitOptionsAreListed)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    for (const char* name : {"-reverse", "-stylesheet", "x.qss", "y.qss"})
        WriteFile(Home(QStringLiteral("files/") + QLatin1StringView(name)), "* { color: red }");

    QProcess& first = Launch(
        {QStringLiteral("-stylesheet"), QStringLiteral("x.qss"), QStringLiteral("-reverse")}, true);
    EXPECT_EQ(Finish(first), 0);
    EXPECT_EQ(Lines(ListFile()),
              (QStringList{Home(QStringLiteral("files/-stylesheet")), Home(QStringLiteral("files/x.qss")),
                           Home(QStringLiteral("files/-reverse"))}));

    // No file is named "-style": after "--" it is a document that names
    // nothing, not the toolkit's option taking y.qss for its value.
    QFile::remove(ListFile());
    QProcess& second = Launch({QStringLiteral("--"), QStringLiteral("-style"), QStringLiteral("y.qss")},
                              true);
    EXPECT_EQ(Finish(second), 0);
    EXPECT_EQ(Lines(ListFile()), QStringList{Home(QStringLiteral("files/y.qss"))});
}

TEST_F(LaunchTest, LaunchAfterAKilledProgramTakesItsPlace)
{
    WriteFile(PrefsFile(), "ShowNotice=False\n");
    QProcess& killed = Launch({});
    ASSERT_TRUE(WaitForSocket());
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(kTimeoutMs));
    ASSERT_TRUE(QFileInfo::exists(SocketPath())) << "a killed program leaves its socket";

    QProcess& next = Launch({}, true);
    EXPECT_EQ(Finish(next), 0);
    EXPECT_TRUE(next.readAllStandardOutput().startsWith("shown "));
}

// The session ends (logout: SIGTERM, a closed terminal: SIGHUP, Ctrl+C:
// SIGINT) with a list long enough for the question at quitting: nobody is
// there to answer, so the program asks nothing, saves the list and ends.
struct EndCase
{
    const char* name;
    int signal;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class SessionEndTest : public LaunchTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(SessionEndTest, SavesALongListWithoutAskingAndEnds)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    QStringList files;
    QByteArray list;
    for (int i = 0; i < 200; ++i) {
        files.append(Home(QStringLiteral("files/%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
        WriteFile(files.last());
        list += files.last().toUtf8() + '\n';
    }
    WriteFile(ListFile(), list);
    QProcess& program = Launch({});
    ASSERT_TRUE(WaitForCaught(program, GetParam().signal));
    ASSERT_EQ(::kill(pid_t(program.processId()), GetParam().signal), 0);
    EXPECT_EQ(Finish(program), 0);
    EXPECT_EQ(Lines(ListFile()), files);
    EXPECT_FALSE(Pref(QStringLiteral("X")).isEmpty()) << "the closing step ran";
}

// On a first run the notice is up before the main window has opened: the
// session's end closes it unanswered, and the program opens, saves as a quit
// does and ends.
TEST_P(SessionEndTest, DuringTheFirstRunNoticeSavesAndEnds)
{
    QProcess& program = Launch({});
    ASSERT_TRUE(WaitForCaught(program, GetParam().signal));
    ASSERT_EQ(::kill(pid_t(program.processId()), GetParam().signal), 0);
    EXPECT_EQ(Finish(program), 0);
    EXPECT_EQ(Pref(QStringLiteral("ShowNotice")), QStringLiteral("False"));
    EXPECT_EQ(Pref(QStringLiteral("Logging")), QStringLiteral("True")) << "the first run's preferences";
    EXPECT_FALSE(Pref(QStringLiteral("X")).isEmpty()) << "the closing step ran";
    EXPECT_TRUE(QFileInfo::exists(Home(QStringLiteral("Documents/Tessivar Rename.vollix"))));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::Values(
    EndCase{"Terminate", SIGTERM},
    EndCase{"HangUp", SIGHUP},
    EndCase{"Interrupt", SIGINT}
), CaseName<EndCase>);
// clang-format on

// A home the user may not write to (a full or read-only disk, a home another
// user owns): at the session's end, where nobody is there to answer, the
// program tells on its standard error output each file it could not save
// and why, leaves every file as it was, and ends as ever. Run as a user who
// is not root, from a copy of the program that user can reach.
TEST_F(LaunchTest, SessionEndWithAReadOnlyHomeTellsEveryFileItCouldNotSave)
{
    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    const QString ruleSet = Home(QStringLiteral("Documents/Tessivar Rename.vollix"));
    WriteFile(ruleSet, "edAddPrefix=x_\n");
    WriteFile(Home(QStringLiteral("files/a.txt")));
    const QByteArray list = QFile::encodeName(Home(QStringLiteral("files/a.txt"))) + '\n';
    WriteFile(ListFile(), list);
    const QString program = Home(QStringLiteral("bin/tessivar-rename"));
    ASSERT_TRUE(QDir().mkpath(Home(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(Program(), program));
    ASSERT_TRUE(OtherUser::Own(m_home.path()));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    for (const QString& folder :
         {Home(QStringLiteral("Documents")), Home(QStringLiteral(".config")), m_home.path()})
        ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    const QByteArray prefs = Bytes(PrefsFile());

    QProcess& running = Start(program, {}, false, 0, OtherUser::DropInChild());
    ASSERT_TRUE(WaitForCaught(running, SIGTERM));
    running.terminate();
    EXPECT_EQ(Finish(running), 0);

    QStringList told;
    for (const QByteArray& line : running.readAllStandardError().split('\n')) {
        if (line.startsWith("Unable to save "))
            told.append(QString::fromUtf8(line));
    }
    EXPECT_EQ(told, (QStringList{QStringLiteral("Unable to save %1: Permission denied.").arg(ruleSet),
                                 QStringLiteral("Unable to save %1: Permission denied.").arg(PrefsFile()),
                                 QStringLiteral("Unable to save %1: Permission denied.").arg(ListFile())}));
    EXPECT_EQ(Bytes(ruleSet), "edAddPrefix=x_\n");
    EXPECT_EQ(Bytes(PrefsFile()), prefs);
    EXPECT_EQ(Bytes(ListFile()), list);
    for (const QString& folder :
         {Home(QStringLiteral("Documents")), Home(QStringLiteral(".config")), m_home.path()})
        EXPECT_TRUE(QFile::setPermissions(folder, readOnly | QFile::WriteOwner));
}

// A same-user program that opens more idle connections than the running
// program may hold files: the program goes on listening, and a later launch
// hands its documents over while the flood lasts.
TEST_F(LaunchTest, FloodOfIdleConnectionsLeavesTheProgramListening)
{
    // The flood holds more connections than the program may: the test may.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    ASSERT_GE(limit.rlim_max, 4 * kDesktopFileLimit);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

    WriteFile(PrefsFile(), "ShowNotice=False\nSave=True\n");
    WriteFile(Home(QStringLiteral("files/a.txt")));
    QProcess& running = Launch({}, false, kDesktopFileLimit);
    ASSERT_TRUE(WaitForSocket());
    {
        const int count = int(kDesktopFileLimit) + 100;
        const IdleConnections flood(SocketPath(), count);
        EXPECT_EQ(flood.Opened(), count);
        ASSERT_EQ(running.state(), QProcess::Running);
        ASSERT_TRUE(QFileInfo::exists(SocketPath())) << "the program stopped listening";
        QProcess& later = Launch({QStringLiteral("a.txt")});
        EXPECT_EQ(Finish(later), 0);
    }
    running.terminate();
    EXPECT_EQ(Finish(running), 0);
    EXPECT_EQ(Lines(ListFile()), QStringList{Home(QStringLiteral("files/a.txt"))});
}

} // namespace
