// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/SingleInstance.h"

#include "app/shell/HandOverMessage.h"
#include "app/shell/HandOverPeers.h"
#include "common/CaseName.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// How long a step may take before the test calls it a fault: far longer than
// any takes on a busy machine.
constexpr int kPatienceMs = 30000;

// Launches of a program are played by separate SingleInstance objects that claim one socket path,
// and the path lies in a temporary folder of the test's own, so launches in one test meet nobody
// else's. The first claim on the path gets the Primary role, and a later one delivers its
// documents to the program listening there. Tests that bypass Claim write raw bytes or bind plain
// sockets to that same path. The tests further down that need no socket check the message format
// alone and do without this fixture.
class SingleInstanceTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to bind a
    // socket in a folder that was not made.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Gives the same path at each call and creates nothing; the file appears once something binds
    // to it.
    QString SocketPath() const { return m_folder.filePath(QStringLiteral("program.socket")); }

    // A later launch with one document hands it over, and the running
    // program has received that alone.
    void ExpectHandOver(RunningProgram& running, const QString& document)
    {
        // The running program must have received nothing before this call, since the last check
        // compares its whole history with one message of one path.
        SingleInstance later(SocketPath());
        EXPECT_EQ(later.Claim({document}), SingleInstance::Role::HandedOver);
        // The wait runs the event loop while it polls, and ends at the first message rather than
        // after a fixed pause.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !running.Received().isEmpty(); }, kPatienceMs));
        EXPECT_EQ(running.Received(), QList<QStringList>{QStringList{document}});
    }

    // A socket file that nobody listens on: what a program that was killed
    // leaves behind.
    void LeaveStaleSocket()
    {
        // The socket address takes raw file name bytes, so the path is encoded the way Qt encodes
        // names for the file system.
        const QByteArray path = QFile::encodeName(SocketPath());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_GE(fd, 0);
        // The zeroed struct supplies the terminating zero that the copy below leaves out, as long
        // as the path is shorter than sun_path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Binding creates the socket file. No listen follows, so a connection to it is refused.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        // Closing a descriptor does not unlink the file of a Unix socket; the leftover file is
        // what the test is after.
        ASSERT_TRUE(QFileInfo::exists(SocketPath()));
    }

    // Outlives the objects local to a test body, since the fixture is destroyed after the body has
    // run, and then removes the folder with whatever is left in it.
    QTemporaryDir m_folder;
};

// The file is looked at right after Claim returns, with no wait: a Primary must have its socket in
// place by then.
TEST_F(SingleInstanceTest, FirstLaunchListensOnASocketForTheUserAlone)
{
    SingleInstance instance(SocketPath());
    EXPECT_EQ(instance.Claim({QStringLiteral("/tmp/a")}), SingleInstance::Role::Primary);
    const QFileInfo socket(SocketPath());
    ASSERT_TRUE(socket.exists());
    // The intersection with the socket's permissions is empty only if each of these six bits is
    // clear. The owner's own bits are not looked at.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(socket.permissions() & others, QFile::Permissions());
}

TEST_F(SingleInstanceTest, LaterLaunchHandsItsDocumentsOver)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);

    SingleInstance later(SocketPath());
    // The trailing slash of the second path is cleaned away on the way, so it arrives as
    // "/home/ann/b c". The line break in the third must survive although a line break also ends
    // each path in the message; it travels as a zero byte instead.
    const QStringList documents{QStringLiteral("/home/ann/a.txt"), QStringLiteral("/home/ann/b c/"),
                                QStringLiteral("/home/ann/line\nbreak")};
    EXPECT_EQ(later.Claim(documents), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 1; }, kPatienceMs));
    // On an empty list value(0) gives an empty QStringList instead of asserting, so a message that
    // never came shows as a failed comparison and not as a crash.
    EXPECT_EQ(running.Received().value(0),
              (QStringList{QStringLiteral("/home/ann/a.txt"), QStringLiteral("/home/ann/b c"),
                           QStringLiteral("/home/ann/line\nbreak")}));
}

// A launch without documents still sends a message, the lone empty line, and the running program
// must record it as an empty list.
TEST_F(SingleInstanceTest, LaterLaunchWithoutDocumentsEndsToo)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    SingleInstance later(SocketPath());
    EXPECT_EQ(later.Claim({}), SingleInstance::Role::HandedOver);
    // This wait is what proves that a message came: the check after it would also hold if nothing
    // had been received.
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 1; }, kPatienceMs));
    EXPECT_TRUE(running.Received().value(0).isEmpty());
}

TEST_F(SingleInstanceTest, EveryLaterLaunchIsHeard)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    for (int i = 0; i < 3; ++i) {
        // Each launch is destroyed before the next begins, so the order of the messages is fixed
        // and the comparison below can demand it.
        SingleInstance later(SocketPath());
        EXPECT_EQ(later.Claim({QStringLiteral("/d/%1").arg(i)}), SingleInstance::Role::HandedOver);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 3; }, kPatienceMs));
    EXPECT_EQ(
        running.Received(),
        (QList<QStringList>{{QStringLiteral("/d/0")}, {QStringLiteral("/d/1")}, {QStringLiteral("/d/2")}}));
}

TEST_F(SingleInstanceTest, SocketLeftByAKilledProgramIsTakenOver)
{
    LeaveStaleSocket();
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    // The Primary role alone would not show that the new socket works, so a second launch has to
    // get through it.
    SingleInstance later(SocketPath());
    EXPECT_EQ(later.Claim({QStringLiteral("/x")}), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 1; }, kPatienceMs));
}

TEST_F(SingleInstanceTest, ProgramThatNeverAnswersFailsTheHandOver)
{
    RunningProgram running;
    running.ListenSilently(SocketPath());
    SingleInstance later(SocketPath());
    // Set before Claim, because the waiting for the answer happens in there.
    later.SetAnswerTimeout(300);
    // A silent listener still occupies the place. The claim must therefore end neither as
    // HandedOver, since nothing was confirmed, nor as Primary.
    EXPECT_EQ(later.Claim({QStringLiteral("/x")}), SingleInstance::Role::HandOverFailed);
}

TEST_F(SingleInstanceTest, NoPlaceToMeetRunsAlone)
{
    // With round brackets this line would declare a function instead of an object. The null path
    // gives the launch no place to listen or to connect to.
    SingleInstance nowhere{QString()};
    EXPECT_EQ(nowhere.Claim({QStringLiteral("/x")}), SingleInstance::Role::Alone);
    // A folder that cannot exist: no lock, no socket.
    SingleInstance unusable(QStringLiteral("/proc/self/no-such-folder/program.socket"));
    EXPECT_EQ(unusable.Claim({QStringLiteral("/x")}), SingleInstance::Role::Alone);
}

TEST_F(SingleInstanceTest, MessagesAreCheckedLineByLine)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    // A plain socket skips Encode, which would leave out a relative path before it was ever sent.
    QLocalSocket raw;
    raw.connectToServer(SocketPath());
    ASSERT_TRUE(raw.waitForConnected(kPatienceMs));
    // The first line has no leading slash and is dropped, and so is the third, which starts with
    // the byte 0xFF. "/a/../b" is cleaned to "/b", and the empty line at the end completes the
    // message.
    raw.write("relative/path\n/kept\n\xff\xfe/bad\n/a/../b\n\n");
    ASSERT_TRUE(raw.waitForBytesWritten(kPatienceMs));
    ASSERT_TRUE(raw.waitForReadyRead(kPatienceMs));
    // Dropped lines do not spoil the message: it is accepted as a whole with the paths that
    // remain.
    EXPECT_EQ(raw.readAll(), HandOverMessage::Accepted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return running.Received().size() == 1; }, kPatienceMs));
    EXPECT_EQ(running.Received().value(0), (QStringList{QStringLiteral("/kept"), QStringLiteral("/b")}));
}

TEST_F(SingleInstanceTest, OversizedMessageIsCutOffAndTheProgramListensOn)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    {
        // The inner scope destroys this socket before the next launch connects.
        QLocalSocket raw;
        raw.connectToServer(SocketPath());
        ASSERT_TRUE(raw.waitForConnected(kPatienceMs));
        // The slashes contain no line break, so the message never becomes whole and only its size
        // can end it.
        raw.write(QByteArray(HandOverMessage::kMaxSize + 4096, '/'));
        // The program may cut the connection while bytes are still unsent, so the loop ends on
        // either a lost connection or an empty buffer.
        while (raw.state() == QLocalSocket::ConnectedState && raw.bytesToWrite() > 0)
            raw.waitForBytesWritten(kPatienceMs);
        // Waiting for a disconnect makes sense only while connected; on a socket already closed
        // the call merely warns and returns false.
        if (raw.state() == QLocalSocket::ConnectedState)
            raw.waitForDisconnected(kPatienceMs);
        EXPECT_EQ(raw.state(), QLocalSocket::UnconnectedState);
        EXPECT_TRUE(raw.readAll().isEmpty());
    }
    // Passes only if the slashes were never delivered, since "/after" must be the sole thing
    // received.
    ExpectHandOver(running, QStringLiteral("/after"));
}

TEST_F(SingleInstanceTest, ConnectionThatNeverEndsItsMessageIsDroppedAtItsDeadline)
{
    RunningProgram running;
    // The second argument is the deadline for a connection to finish its message, kept short here
    // so that the test need not wait long.
    ASSERT_EQ(running.Claim(SocketPath(), 300), SingleInstance::Role::Primary);
    QLocalSocket idle;
    idle.connectToServer(SocketPath());
    ASSERT_TRUE(idle.waitForConnected(kPatienceMs));
    // One whole line, but not the empty line that ends a message.
    idle.write("/never/ended\n");
    ASSERT_TRUE(idle.waitForBytesWritten(kPatienceMs));
    // The disconnect may already have been noticed while the bytes were written, and
    // waitForDisconnected would then return false, so the state is checked first.
    EXPECT_TRUE(idle.state() == QLocalSocket::UnconnectedState || idle.waitForDisconnected(kPatienceMs));
    EXPECT_TRUE(idle.readAll().isEmpty());
    // Not even the complete line counts: an unfinished message delivers nothing.
    EXPECT_TRUE(running.Received().isEmpty());
}

// Connections that send nothing, a few or more than the system's queue of
// the socket holds, hold up no later launch: it is answered at once, though
// the idle ones are given far longer than it waits for its answer.
struct IdleCase
{
    const char* name;
    int count;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const IdleCase& c, std::ostream* out)
{
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IdleConnectionsTest : public SingleInstanceTest, public ::testing::WithParamInterface<IdleCase>
{
};

TEST_P(IdleConnectionsTest, HoldUpNoHandOver)
{
    RunningProgram running;
    // A deadline of 600000 against a patience of 30000 keeps the idle connections from being
    // dropped while the test still waits.
    ASSERT_EQ(running.Claim(SocketPath(), 600000), SingleInstance::Role::Primary);
    // Named, so that the connections stay open until the test ends.
    const IdleConnections idle(SocketPath(), GetParam().count);
    // With fewer connections open than asked for, the hand-over below would prove less than the
    // case's name says.
    EXPECT_EQ(idle.Opened(), GetParam().count);
    ExpectHandOver(running, QStringLiteral("/late"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, IdleConnectionsTest, ::testing::Values(
    IdleCase{"Forty", 40},
    IdleCase{"ThreeHundred", 300}
), CaseName<IdleCase>);
// clang-format on

TEST_F(SingleInstanceTest, ProgramListensAgainWhenItsSocketStops)
{
    RunningProgram running;
    ASSERT_EQ(running.Claim(SocketPath()), SingleInstance::Role::Primary);
    running.StopListening();
    // The file has to be gone first, or the wait below would be satisfied by the old one.
    ASSERT_FALSE(QFileInfo::exists(SocketPath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(SocketPath()); }, kPatienceMs));
    ExpectHandOver(running, QStringLiteral("/again"));
}

TEST_F(SingleInstanceTest, StoppedProgramLeavesThePlaceToOneThatTookIt)
{
    RunningProgram first;
    ASSERT_EQ(first.Claim(SocketPath()), SingleInstance::Role::Primary);
    first.StopListening();
    RunningProgram second;
    // Becoming Primary also shows that the first program has not listened again yet; otherwise
    // this claim would have been handed over to it.
    ASSERT_EQ(second.Claim(SocketPath()), SingleInstance::Role::Primary);
    // The first program's check finds the place taken and leaves it be.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.WatchesItsPlace(); }, kPatienceMs));
    ExpectHandOver(second, QStringLiteral("/x"));
    EXPECT_TRUE(first.Received().isEmpty());
}

// A program whose queue is full answers no connection in time; it still
// runs, and its socket must stay where it is.
TEST_F(SingleInstanceTest, StoppedProgramLeavesThePlaceToOneThatIsBusy)
{
    RunningProgram first;
    ASSERT_EQ(first.Claim(SocketPath()), SingleInstance::Role::Primary);
    first.StopListening();

    const QByteArray path = QFile::encodeName(SocketPath());
    // The test plays the busy program itself with a plain socket that listens and never accepts.
    const int busy = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(busy, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Even with a backlog of 0 Linux queues a connection, so the loop below fills the queue by
    // trying instead of counting on a number.
    ASSERT_EQ(::listen(busy, 0), 0);
    std::vector<int> waiting;
    for (;;) {
        // Non-blocking, because a blocking connect would hang on the full queue instead of
        // failing.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        // Stored before connecting, so that the descriptor whose connect fails is closed at the
        // end as well.
        waiting.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // EAGAIN is how Linux reports a full queue on a Unix socket; another error would mean
            // that the loop stopped for a different reason.
            ASSERT_EQ(errno, EAGAIN);
            break;
        }
    }
    // The word struct is needed because the function of the same name hides the type.
    struct stat before;
    ASSERT_EQ(::stat(path.constData(), &before), 0);

    // The first program's check finds nobody answering in time, and leaves
    // the place be.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.WatchesItsPlace(); }, kPatienceMs));
    struct stat after;
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    // That a file exists at the path is not enough, as a socket removed and bound anew would exist
    // too; the inode number tells the two apart.
    EXPECT_EQ(after.st_ino, before.st_ino);
    for (const int fd : waiting)
        ::close(fd);
    ::close(busy);
}

struct DecodeCase
{
    const char* name;
    // The path lines without the empty line that ends a message. A body containing a zero byte
    // needs its length spelled out, because a QByteArray made from a bare literal stops at the
    // first zero.
    QByteArray body;
    QStringList expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

// Each line is judged by itself: a bad one disappears and its neighbours keep their order.
// Cleaning works on the text alone, so "//a/./b//c/../d" becomes "/a/b/d". Blanks are not trimmed:
// " /a" is dropped for its leading space, while "/b \r" keeps its ending.
TEST_P(DecodeTest, KeepsAbsolutePathsOnly)
{
    EXPECT_EQ(HandOverMessage::Decode(GetParam().body), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, DecodeTest, ::testing::Values(
    DecodeCase{"Empty", QByteArray(), {}},
    DecodeCase{"OnePath", "/a/b.txt\n", {QStringLiteral("/a/b.txt")}},
    DecodeCase{"SeveralInOrder", "/z\n/a\n/m\n", {QStringLiteral("/z"), QStringLiteral("/a"), QStringLiteral("/m")}},
    DecodeCase{"RelativeDropped", "a/b\n./c\n/d\n", {QStringLiteral("/d")}},
    DecodeCase{"UrlDropped", "file:///a\n", {}},
    DecodeCase{"NotUtf8KeptByteForByte", "/caf\xe9\n/d\xe9j\xe0/\xc3\xa9\xff\n/ok\n",
               {PathBytes::Decode("/caf\xe9"), PathBytes::Decode("/d\xe9j\xe0/\xc3\xa9\xff"), QStringLiteral("/ok")}},
    DecodeCase{"NulIsALineBreakOfTheName", QByteArray("/a\0b\0\n/c\n", 9), {QStringLiteral("/a\nb\n"), QStringLiteral("/c")}},
    DecodeCase{"DotsAndDoubleSlashesCleaned", "//a/./b//c/../d\n", {QStringLiteral("/a/b/d")}},
    DecodeCase{"CannotClimbAboveRoot", "/../../etc\n", {QStringLiteral("/etc")}},
    DecodeCase{"ParentOfRootIsRoot", "/..\n", {QStringLiteral("/")}},
    DecodeCase{"NonAsciiKept", "/home/ann/Fotos/\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.jpg\n", {QString::fromUtf8("/home/ann/Fotos/\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.jpg")}},
    DecodeCase{"SpacesAndCarriageReturnsArePartOfTheName", " /a\n/b \r\n", {QStringLiteral("/b \r")}}
), [](const ::testing::TestParamInfo<DecodeCase>& testCase) { return std::string(testCase.param.name); });
// clang-format on

TEST(HandOverParse, ReadsNothingUntilTheMessageIsWholeAndNothingAfterIt)
{
    // No value means that the message is not whole yet, whereas an empty list is a whole message
    // without paths.
    EXPECT_EQ(HandOverMessage::Parse(QByteArray()), std::nullopt);
    EXPECT_EQ(HandOverMessage::Parse("/a\n/b"), std::nullopt);
    // Both lines are complete, yet the empty line is missing, so more paths could still follow.
    EXPECT_EQ(HandOverMessage::Parse("/a\n/b\n"), std::nullopt);
    EXPECT_EQ(HandOverMessage::Parse("\n"), QStringList());
    EXPECT_EQ(HandOverMessage::Parse("/a\n/b\n\n"),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    // The first empty line ends the message, and "/b" behind it is ignored.
    EXPECT_EQ(HandOverMessage::Parse("/a\n\n/b\n\n"), QStringList{QStringLiteral("/a")});
    EXPECT_EQ(HandOverMessage::Parse("\n/a\n\n"), QStringList());
}

TEST(HandOverEncode, SendsWhatCanTravelAndEndsWithAnEmptyLine)
{
    // The literal's zero character is part of the string. It cannot be sent, since a zero byte in
    // the message stands for a line break in a name.
    const QStringList paths{QStringLiteral("/a"), QStringLiteral("relative"), QStringLiteral("/nul\0"),
                            QStringLiteral("/b")};
    EXPECT_EQ(HandOverMessage::Encode(paths), QByteArray("/a\n/b\n\n"));
    EXPECT_EQ(HandOverMessage::Encode({}), QByteArray("\n"));
}

TEST(HandOverEncode, RoundTripsThroughDecode)
{
    // The third literal is split after \xff because the hex escape would otherwise take in the
    // letter a that follows. The last path ends in a folder entry whose name is a single line
    // break, so it has no trailing slash to lose.
    const QStringList paths{QStringLiteral("/a b/c"), QString::fromUtf8("/\xc3\xa9/\xf0\x9f\x98\x80"),
                            PathBytes::Decode("/\xff"
                                              "a/b\xe9/c\xc3\xa9\xe9"),
                            QStringLiteral("/line\nbreak\n/\n")};
    const QByteArray message = HandOverMessage::Encode(paths);
    // An array and not a pointer, so that sizeof counts past the embedded zeros; the literal's own
    // terminator is subtracted below.
    static constexpr char expected[] = "/a b/c\n/\xc3\xa9/\xf0\x9f\x98\x80\n/\xff"
                                       "a/b\xe9/c\xc3\xa9\xe9\n"
                                       "/line\0break\0/\0\n\n";
    EXPECT_EQ(message, QByteArray(expected, sizeof expected - 1));
    // Decode takes the lines alone, so the line break of the closing empty line is cut off first.
    EXPECT_EQ(HandOverMessage::Decode(message.chopped(1)), paths);
}

TEST(HandOverEncode, APathNoBytesCanSpellIsLeftOut)
{
    // A lone surrogate outside the escaped bytes stands for no byte.
    const QString unspellable = QStringLiteral("/a") + QChar(char16_t(0xD800));
    // The path that cannot be sent goes missing without spoiling the message for the other.
    EXPECT_EQ(HandOverMessage::Encode({unspellable, QStringLiteral("/b")}), QByteArray("/b\n\n"));
}

TEST(DefaultSocket, LiesInTheRuntimeFolderNamedAfterTheProgram)
{
    const QString path = SingleInstance::DefaultSocketPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(QStringLiteral(".socket")));
    // The folder is compared with what Qt reports for the current environment, so the test holds
    // wherever the runtime folder lies.
    EXPECT_EQ(QFileInfo(path).path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

} // namespace
