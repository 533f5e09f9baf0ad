// SPDX-License-Identifier: GPL-3.0-or-later
// Shared entry point of every test program. It gives the process a home of
// its own, so no test can read or write the real user's preferences or
// documents, and a display-free platform unless one is asked for.
#include "common/RawTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>

#include <sys/stat.h>

#ifdef TESSIVAR_TEST_WIDGETS
#include "common/MachineFont.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
using TestApplication = QApplication;

namespace {

// The cases of a program may run one after another in one process: the
// modifier keys of a case's last synthetic input must not hold for the next
// case, whose clicks would then extend or toggle a selection.
class ModifierRelease : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        // A key let go with no modifier held sets the toolkit's state anew.
        QWidget target;
        target.show();
        QTest::keyRelease(&target, Qt::Key_Control);
    }
};

} // namespace
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Every temporary item of the program's tests lies below one folder of
    // its own, open to every user as the system's is, which goes whole when
    // the program ends: QTemporaryDir cannot remove names that are not valid
    // UTF-8, and a test that fails halfway leaves what it made.
    QByteArray tempRoot = QFile::encodeName(QDir::tempPath()) + "/tessivar-tests-XXXXXX";
    if (::mkdtemp(tempRoot.data()) == nullptr || ::chmod(tempRoot.constData(), 01777) != 0)
        return 2;
    qputenv("TMPDIR", tempRoot);

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tessivar-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    // The runtime folder holds the single-instance socket, named after the
    // program: test processes of one program running side by side must not
    // find one another's.
    const QByteArray runtimePath = homePath + "/run";
    if (!QDir().mkdir(QFile::decodeName(runtimePath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 2;
    qputenv("XDG_RUNTIME_DIR", runtimePath);
    qunsetenv("XDG_DOCUMENTS_DIR");

    TestApplication app(argc, argv);
#ifdef TESSIVAR_TEST_WIDGETS
    // The windows' layouts grow with the desktop's font; the widget tests
    // measure them at the font the layout tables were drawn for, whatever
    // the machine's default font is. A program the tests start keeps the
    // machine's font, which stays at hand for them.
    app.setProperty(kMachineFontProperty, QApplication::font());
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TESSIVAR_TEST_WIDGETS
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModifierRelease);
#endif
    const int result = RUN_ALL_TESTS();
    RawTree::RemoveAll(tempRoot);
    return result;
}
