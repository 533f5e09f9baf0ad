// SPDX-License-Identifier: GPL-3.0-or-later
// The leak reports of the sanitizer build, in the processes that tests
// start: a leak of a system library is not the program's, and must not fail
// a test whose child process passed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <dlfcn.h>

namespace {

// Set in the child process that the test below starts.
constexpr char kLeakChild[] = "TESSIVAR_TEST_LEAK_CHILD";

// Memory of the font library that is never given back, as the end of a
// process that tore down the toolkit's font database may leave.
TEST(FontLibraryLeak, MadeInTheChild)
{
    if (qEnvironmentVariableIsEmpty(kLeakChild))
        GTEST_SKIP() << "runs only in the child process that FontLibraryLeak starts";
    using Create = void* (*)();
    const auto create = reinterpret_cast<Create>(::dlsym(RTLD_DEFAULT, "FcPatternCreate"));
    ASSERT_NE(create, nullptr) << "the toolkit loads the font library";
    EXPECT_NE(create(), nullptr);
}

TEST(FontLibraryLeak, EndsTheChildAsItsCasesDid)
{
    if (!qEnvironmentVariableIsEmpty(kLeakChild))
        GTEST_SKIP() << "already in the child";
    if (::dlsym(RTLD_DEFAULT, "__lsan_do_leak_check") == nullptr)
        GTEST_SKIP() << "this build reports no leaks";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kLeakChild), QStringLiteral("1"));
    // The process runs its case whole, whatever share of them this one runs.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FontLibraryLeak.MadeInTheChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString report = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "LSAN_OPTIONS=" << qgetenv("LSAN_OPTIONS").toStdString()
                                   << " (scripts/test.sh names tests/lsan.supp)\n"
                                   << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[       OK ] FontLibraryLeak.MadeInTheChild")))
        << report.toStdString();
}

} // namespace
