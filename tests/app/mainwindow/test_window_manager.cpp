// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a real window manager (openbox) on a virtual X
// display. The desktop frames the window while it opens: when the frame
// reaches the program, against the window's first paint and against what the
// toolkit last heard of the window's place, is a race; and a desktop that
// starts after the program frames a window that is already shown. Whatever
// the order, once the desktop has framed the window its whole frame lies on
// the screen's free area, and the place stored at the quit is the frame's, so
// that the next start opens where this one was. Where the window is, is asked
// of the X server, not of the toolkit.
//
// Each scale runs in a process of its own, on an Xvfb display of its own.
#include "app/MainWindowHarness.h"
#include "app/ShellHarness.h"

#include "app/shell/Prefs.h"
#include "common/CaseName.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set, to the scale, in the process of a scale that WindowManagerScales
// starts on a virtual display.
constexpr char kScale[] = "TESSIVAR_TEST_WINDOW_MANAGER_SCALE";

// How long a step may take on a busy machine before it counts as never.
constexpr int kBound = 30000;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A window as the X server has it: its content in the root window's
// coordinates and the frame its window manager says it drew round it, in the
// display's pixels.
struct XWindow
{
    QRect content;
    QMargins frame;

    QRect Frame() const { return content.marginsAdded(frame); }
};

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width())
           + "x" + std::to_string(rect.height());
}

// The X server's view, on a connection of its own.
class XServer
{
public:
    XServer()
        : m_connection(xcb_connect(nullptr, &m_screen))
    {
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Connected() const { return xcb_connection_has_error(m_connection) == 0; }

    // Whether a window manager takes requests: it has told the frame it would
    // draw round a window of the test's own, which is never shown. Until it
    // has, each call asks again: a request that reaches openbox while it
    // starts can wait, unseen, for the next one.
    bool WindowManagerAnswers()
    {
        if (m_probe == XCB_WINDOW_NONE) {
            m_probe = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, Root(), 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        if (Values(m_probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4)
            return true;
        xcb_client_message_event_t request = {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = m_probe;
        request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(m_connection, 0, Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(m_connection);
        return false;
    }

    // The window, once it is shown and its window manager has said what
    // frame it drew round it.
    std::optional<XWindow> Framed(xcb_window_t window)
    {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                            nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return std::nullopt;
        // Left, right, top, bottom.
        const QList<quint32> extents = Values(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() != 4)
            return std::nullopt;
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free);
        const Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, window, Root(), 0, 0), nullptr),
            &std::free);
        if (!geometry || !origin)
            return std::nullopt;
        return XWindow{QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                       QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]))};
    }

    // The screen's free area, as the window manager tells it for the first
    // desktop; the whole screen where it tells none.
    QRect WorkArea()
    {
        const QList<quint32> area = Values(Root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        if (area.size() >= 4)
            return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
        const xcb_screen_t* screen = Screen();
        return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    }

private:
    const xcb_screen_t* Screen() const
    {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen; ++i)
            xcb_screen_next(&screens);
        return screens.data;
    }

    xcb_window_t Root() const { return Screen()->root; }

    xcb_atom_t Atom(const char* name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                m_connection,
                xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a window's property of the given type; none when
    // it has no such property.
    QList<quint32> Values(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, Atom(property), type, 0, 64),
                                   nullptr),
            &std::free);
        QList<quint32> values;
        if (!reply || reply->type != type || reply->format != 32)
            return values;
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values.append(data[i]);
        return values;
    }

    int m_screen = 0;
    xcb_connection_t* m_connection;
    xcb_window_t m_probe = XCB_WINDOW_NONE;
};

// openbox on the display, for as long as it lives.
class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(kBound);
    }

    // Starts it and waits until it takes requests.
    void Start(XServer& server)
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(u"openbox"_s, {u"--sm-disable"_s});
        ASSERT_TRUE(m_process.waitForStarted(kBound))
            << "openbox did not start (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.WindowManagerAnswers(); }, kBound))
            << "openbox did not answer";
    }

private:
    QProcess m_process;
};

// Counts the window's paints that come once the desktop has framed it: after
// one, the window has had its say on the frame it got.
class FramedPaints : public QObject
{
public:
    explicit FramedPaints(QWindow* window) { window->installEventFilter(this); }

    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !static_cast<QWindow*>(watched)->frameMargins().isNull())
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// A start of the program as far as the window goes, as the program's own
// start makes it: the preferences of a first start written and the first-run
// notice answered with its OK button where one comes, then the window
// opened from the preferences and shown.
std::unique_ptr<MainWindow> Start(const QStringList& answers)
{
    FlushQueuedQuit();
    const ModalAnswerer answerer(answers);
    auto window = std::make_unique<MainWindow>(AppServices{});
    App::Serve(*window);
    App::Open(*window, {});
    EXPECT_EQ(answerer.Seen().size(), answers.size());
    return window;
}

const QStringList kFirstStart = {u"PushButton2"_s};

// Whether the whole frame lies on the free area. At a fractional scale the
// toolkit places the window in its own pixels, each of which covers parts
// of the display's: the far edges may then pass the area by one of the
// display's pixels, never the title bar's edge.
bool OnTheArea(const QRect& frame, const QRect& area, qreal scale)
{
    const int rounding = std::floor(scale) == scale ? 0 : 1;
    return area.contains(frame.topLeft()) && area.adjusted(0, 0, rounding, rounding).contains(frame);
}

// Waits until the window manager has framed the window, the window has been
// painted since and the toolkit has it where the X server has it, with its
// whole frame on the screen's free area; gives the frame, or nothing when
// that never came. paints has watched the window since before its first
// paint.
std::optional<QRect> FrameOnTheScreen(XServer& server, MainWindow& window, const FramedPaints& paints)
{
    std::optional<XWindow> framed;
    QRect work;
    const qreal scale = window.devicePixelRatioF();
    const bool onScreen = QTest::qWaitFor(
        [&] {
            framed = server.Framed(static_cast<xcb_window_t>(window.winId()));
            work = server.WorkArea();
            return framed && paints.Count() > 0
                   && window.windowHandle()->handle()->geometry() == framed->content
                   && OnTheArea(framed->Frame(), work, scale);
        },
        kBound);
    if (onScreen)
        return framed->Frame();
    if (!framed)
        ADD_FAILURE() << "the window manager never framed the window";
    else if (paints.Count() == 0)
        ADD_FAILURE() << "the window was not painted once framed";
    else
        ADD_FAILURE() << "frame " << Describe(framed->Frame()) << " round content "
                      << Describe(framed->content) << " (the toolkit has "
                      << Describe(window.windowHandle()->handle()->geometry()) << ") on a free area of "
                      << Describe(work) << " at scale " << scale;
    return std::nullopt;
}

// The stored place of the window, X and Y; none where none is stored.
std::optional<QPoint> StoredPlace()
{
    const std::optional<qint32> x = Prefs::X.Get();
    const std::optional<qint32> y = Prefs::Y.Get();
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

// Closes the window as its close box does, which stores its place.
void Close(std::unique_ptr<MainWindow>& window)
{
    ASSERT_TRUE(window->close());
    FlushQueuedQuit();
    window.reset();
}

// Whether the stored place, in the toolkit's pixels, is the frame's corner,
// which is in the display's: to within one of the toolkit's pixels, which is
// all the stored whole numbers can tell at a fractional scale.
::testing::AssertionResult StoredIsTheFramesCorner(const std::optional<QPoint>& stored, QPoint corner,
                                                   qreal scale)
{
    if (!stored)
        return ::testing::AssertionFailure() << "no place stored";
    if (std::abs(stored->x() * scale - corner.x()) < scale
        && std::abs(stored->y() * scale - corner.y()) < scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "stored " << stored->x() << "," << stored->y() << " at scale "
                                         << scale << " for a frame at " << corner.x() << "," << corner.y();
}

// A start of the program under a running desktop, the notice answered where
// one comes, until the desktop has framed the window wholly on the screen,
// then its quit, which must store the frame's corner; gives the frame.
std::optional<QRect> StartAndQuit(XServer& server, const QStringList& answers)
{
    auto window = Start(answers);
    const FramedPaints paints(window->windowHandle());
    const std::optional<QRect> framed = FrameOnTheScreen(server, *window, paints);
    const qreal scale = window->devicePixelRatioF();
    Close(window);
    if (framed) {
        EXPECT_TRUE(StoredIsTheFramesCorner(StoredPlace(), framed->topLeft(), scale));
    }
    return framed;
}

class UnderWindowManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kScale))
            GTEST_SKIP() << "runs only in the process of a scale that WindowManagerScales starts";
        ASSERT_TRUE(m_server.Connected());
        m_scale = qEnvironmentVariable(kScale).toDouble();
        ClearHome();
    }

    void TearDown() override { FlushQueuedQuit(); }

    XServer m_server;
    WindowManager m_manager;
    // The display's pixels to one of the toolkit's.
    qreal m_scale = 1;
};

// The desktop's frame and the toolkit's own view of the window race at every
// start: a few rounds let an unlucky order show.
constexpr int kRounds = 3;

TEST_F(UnderWindowManager, FirstAndLaterStartsOpenWhollyOnTheScreenWhereTheLastQuitLeftThem)
{
    ASSERT_NO_FATAL_FAILURE(m_manager.Start(m_server));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ClearHome();
        const std::optional<QRect> first = StartAndQuit(m_server, kFirstStart);
        ASSERT_TRUE(first);
        const std::optional<QPoint> stored = StoredPlace();
        const std::optional<QRect> later = StartAndQuit(m_server, {});
        ASSERT_TRUE(later);
        EXPECT_TRUE(StoredIsTheFramesCorner(stored, later->topLeft(), m_scale));
    }
}

TEST_F(UnderWindowManager, AWindowShownBeforeTheDesktopStartsGetsItsWholeFrameOnTheScreen)
{
    auto window = Start(kFirstStart);
    const FramedPaints paints(window->windowHandle());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kBound));
    ASSERT_NO_FATAL_FAILURE(m_manager.Start(m_server));
    const std::optional<QRect> framed = FrameOnTheScreen(m_server, *window, paints);
    ASSERT_TRUE(framed);
    ASSERT_NO_FATAL_FAILURE(Close(window));
    EXPECT_TRUE(StoredIsTheFramesCorner(StoredPlace(), framed->topLeft(), m_scale));
}

// --- Each scale in a process of its own ---------------------------------------

struct Scale
{
    const char* name;
    const char* factor;
};

void PrintTo(const Scale& scale, std::ostream* out)
{
    *out << scale.name;
}

class WindowManagerScales : public ::testing::TestWithParam<Scale>
{
};

// A virtual X display of a laptop's size, for as long as it lives. The X
// server picks a display number that no other holds, so that programs run
// side by side never share one.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        m_server.waitForFinished(kBound);
    }

    // Starts the X server and waits until it takes clients.
    void Start()
    {
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1366x768x24"_s,
                                   u"-nolisten"_s, u"tcp"_s});
        ASSERT_TRUE(m_server.waitForStarted(kBound))
            << "Xvfb did not start (scripts/install-deps.sh installs it)";
        // The server writes its display number once it takes clients.
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(kBound))
            number += m_server.readAllStandardOutput();
        ASSERT_TRUE(number.endsWith('\n')) << "Xvfb gave no display";
        m_name = u':' + QString::fromLatin1(number.trimmed());
    }

    // The display's name, as DISPLAY holds it.
    const QString& Name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

TEST_P(WindowManagerScales, FrameTheWindowWhollyOnTheScreen)
{
    if (!qEnvironmentVariableIsEmpty(kScale))
        GTEST_SKIP() << "already at a scale";
    VirtualDisplay display;
    ASSERT_NO_FATAL_FAILURE(display.Start());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display.Name());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_SCALE_FACTOR"_s, QString::fromLatin1(GetParam().factor));
    // A desktop bus that is not there: with none named, the bus library
    // tries to start one for the display through a helper that a test
    // machine may lack, and keeps memory it never gives back on the way.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + QDir::tempPath() + u"/no-bus"_s);
    environment.insert(QString::fromLatin1(kScale), QString::fromLatin1(GetParam().factor));
    // The process runs its cases whole, whatever share of them this one runs.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=UnderWindowManager.*"_s});
    ASSERT_TRUE(process.waitForFinished(300000));
    const QString report = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << report.toStdString();
    const qsizetype ran = report.count(u"[ RUN      ] UnderWindowManager."_s);
    EXPECT_GT(ran, 0) << report.toStdString();
    EXPECT_EQ(report.count(u"[       OK ] UnderWindowManager."_s), ran) << report.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, WindowManagerScales, ::testing::Values(
    Scale{"One", "1"},
    Scale{"OneAndAHalf", "1.5"},
    Scale{"Two", "2"}
), CaseName<Scale>);
// clang-format on

} // namespace
