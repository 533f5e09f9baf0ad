// SPDX-License-Identifier: GPL-3.0-or-later
// The program installed into a prefix of its own: the files land where the
// desktop and the program look for them, the desktop's checkers accept the
// desktop entry and the AppStream description, and the installed program
// runs.
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kTimeoutMs = 120000;
constexpr char kInstalledPrefix[] = "TESSIVAR_TEST_INSTALLED_PREFIX";

QProcessEnvironment PrivateEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

// A checker of the desktop's file formats finds nothing to say: it exits 0
// and reports neither an error nor a warning.
void ExpectValid(const QString& checker, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(checker);
    ASSERT_FALSE(program.isEmpty()) << checker.toStdString()
                                    << " is missing: scripts/install-deps.sh installs it";
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(program, arguments);
    ASSERT_TRUE(check.waitForFinished(kTimeoutMs));
    const QString report = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("warning"), Qt::CaseInsensitive)) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << report.toStdString();
}

// Run again from the installed prefix's bin folder by the test below: the
// program's lookup of its resources finds the installed ones.
TEST(Installed, ResourcesAreFoundUnderTheSharePrefix)
{
    const QString prefix = qEnvironmentVariable(kInstalledPrefix);
    if (prefix.isEmpty())
        GTEST_SKIP() << "runs only as a copy inside an installed prefix";
    EXPECT_EQ(Folders::Resources(), prefix + QStringLiteral("/share/tessivar-rename/"));
    EXPECT_TRUE(QFileInfo::exists(Folders::Resources() + QStringLiteral("manual.pdf")));
    EXPECT_FALSE(QImage(Folders::Resources() + QStringLiteral("48.png")).isNull());
}

TEST(Install, PutsTheProgramItsResourcesAndItsDesktopEntryInPlace)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TESSIVAR_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(TESSIVAR_BINARY_DIR),
                   QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(kTimeoutMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString program = prefix.filePath(QStringLiteral("bin/tessivar-rename"));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const QString share = prefix.filePath(QStringLiteral("share/tessivar-rename/"));
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("manual.pdf")));
    for (const char* icon :
         {"1.png", "2.png", "10.png", "30.png", "48.png", "App48.png", "tessivar-rename-48.png"})
        EXPECT_TRUE(QFileInfo::exists(share + QString::fromLatin1(icon))) << icon;
    // The program's pictures come with their sharper copies, for screens of
    // more pixels to the point.
    for (const char* icon :
         {"1@2x.png", "1@3x.png", "10@2x.png", "10@3x.png", "App48@2x.png", "App48@3x.png"}) {
        const QImage copy(share + QString::fromLatin1(icon));
        EXPECT_FALSE(copy.isNull()) << icon;
    }

    // The application icon in the desktop's icon theme, at each of its sizes.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral("share/icons/hicolor/%1x%1/apps/tessivar-rename.png").arg(size);
        const QImage appIcon(prefix.filePath(path));
        EXPECT_EQ(appIcon.size(), QSize(size, size)) << path.toStdString();
    }

    const QString entryPath = prefix.filePath(QStringLiteral("share/applications/tessivar-rename.desktop"));
    ASSERT_TRUE(QFileInfo::exists(entryPath));
    QFile entryFile(entryPath);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entryFile.readAll()).split(u'\n');
    ASSERT_TRUE(lines.contains(QStringLiteral("[Desktop Entry]")));
    QHash<QString, QString> entry;
    for (const QString& line : lines) {
        if (line.contains(u'=') && !line.startsWith(u'#'))
            entry.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("Tessivar Rename"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("tessivar-rename %F"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("tessivar-rename"));
    EXPECT_EQ(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    EXPECT_EQ(entry.value(QStringLiteral("Categories")), QStringLiteral("Utility;FileTools;"));
    EXPECT_FALSE(entry.value(QStringLiteral("Comment")).isEmpty());
    // Offered under "Open With" for every file and folder.
    const QStringList types = entry.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    for (const char* type : {"application/octet-stream", "inode/directory"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
    ExpectValid(QStringLiteral("desktop-file-validate"), {entryPath});

    // Software centres find the program by its AppStream description.
    const QString metainfo = prefix.filePath(QStringLiteral("share/metainfo/tessivar-rename.metainfo.xml"));
    ASSERT_TRUE(QFileInfo::exists(metainfo));
    ExpectValid(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("--strict"), metainfo});

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir().mkdir(home.filePath(QStringLiteral("run")),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile prefs(home.filePath(QStringLiteral(".config/tessivar-rename.prefs")));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("ShowNotice=False\n");
    prefs.close();

    // The installed program starts, shows its window and quits.
    QProcess run;
    QProcessEnvironment environment = PrivateEnvironment(home.path());
    environment.insert(QStringLiteral("TESSIVAR_START_PROBE"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.start(program, {});
    ASSERT_TRUE(run.waitForFinished(kTimeoutMs));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(run.readAllStandardOutput().startsWith("shown "));

    // This test program, copied next to the installed one, finds the
    // installed resources as the program does.
    const QString copy = prefix.filePath(QStringLiteral("bin/")
                                         + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess check;
    environment = PrivateEnvironment(home.path());
    environment.insert(QString::fromLatin1(kInstalledPrefix), prefix.path());
    // The copy runs the one case it is asked for, whatever share of the
    // cases this run of the program was given.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    check.setProcessEnvironment(environment);
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(copy, {QStringLiteral("--gtest_filter=Installed.*")});
    ASSERT_TRUE(check.waitForFinished(kTimeoutMs));
    const QByteArray report = check.readAll();
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains("[  PASSED  ] 1 test")) << report.toStdString();
}

} // namespace
