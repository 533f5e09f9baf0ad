// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/App.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MenuBar1.h"
#include "app/pictures/Icons.h"
#include "app/shell/Prefs.h"
#include "app/shell/SingleInstance.h"
#include "app/widgets/BusyCursor.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/NoticeWindow.h"
#include "app/windows/UnansweredWindows.h"
#include "items/ItemOnDisk.h"
#include "items/ItemRowFactory.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QMenu>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The start-up and quit benchmarks' probe: with this variable set, the
// program writes "shown <milliseconds since the epoch> <rows listed>" on its
// standard output once the main window's first frame, its list and the rows
// in it included, has been painted, and then quits as the Quit command does.
constexpr char kStartProbe[] = "TESSIVAR_START_PROBE";

class StartProbe : public QObject
{
public:
    // list is the item list, painted in the window's first frame with the
    // rows it holds.
    StartProbe(QAbstractScrollArea* list, int rows)
        : QObject(list)
        , m_rows(rows)
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frame is painted and shown as one step, which the report
        // waits for to end.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &StartProbe::Report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        std::printf("shown %lld %d\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), m_rows);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &App::Quit, Qt::QueuedConnection);
        deleteLater();
    }

    int m_rows;
};

// The write end of the pipe that carries a quit signal to the event loop.
int g_quitSignalWrite = -1;

void OnQuitSignal(int)
{
    // Only what is safe in a signal handler: one write to the pipe, and
    // errno as the interrupted code left it.
    const int savedErrno = errno;
    const char byte = 1;
    const ssize_t written = ::write(g_quitSignalWrite, &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    Identify();
}

App::~App() = default;

int App::Run(QStringList documents)
{
    m_instance = new SingleInstance(SingleInstance::DefaultSocketPath(), this);
    if (const std::optional<int> status = MeetRunningProgram(*m_instance, documents))
        return *status;
    connect(m_instance, &SingleInstance::DocumentsArrived, this, &App::DocumentsArrived);
    // Watched from the start: the first-run notice is up before the window
    // has opened.
    WatchQuitSignals();
    Start(std::move(documents));
    return exec();
}

std::optional<int> App::MeetRunningProgram(SingleInstance& instance, const QStringList& documents)
{
    switch (instance.Claim(documents)) {
    case SingleInstance::Role::HandedOver: return 0;
    case SingleInstance::Role::HandOverFailed:
        std::fprintf(stderr, "Tessivar Rename is running but did not take the documents.\n");
        // A launch from the desktop ("Open With", a file dropped on the
        // program's icon) has no terminal to read that line in.
        Globals::ErrorBox(QStringLiteral("Tessivar Rename is already running but does not answer. "
                                         "Try again in a moment."));
        return 1;
    case SingleInstance::Role::Primary:
    case SingleInstance::Role::Alone: break;
    }
    return std::nullopt;
}

void App::Start(QStringList documents)
{
    m_mainWindow = std::make_unique<MainWindow>(AppServices{});
    Serve(*m_mainWindow);
    Open(*m_mainWindow, documents);
    m_windowOpen = true;
    if (!m_waiting.isEmpty())
        DocumentsArrived(std::exchange(m_waiting, {}));
    if (m_sessionEnded) {
        m_mainWindow->EndSession();
        return;
    }
    if (qEnvironmentVariableIsSet(kStartProbe))
        new StartProbe(m_mainWindow->Control<QAbstractScrollArea>(u"Listbox1"),
                       m_mainWindow->Items().Count());
}

void App::Serve(MainWindow& window)
{
    connect(&window, &MainWindow::QuitAsked, qApp, &App::Quit);
    connect(&window, &MainWindow::EditMenuAsked, &window, &App::ShowEditMenu);
}

void App::Open(MainWindow& window, const QStringList& documents)
{
    Event_Open();
    window.Event_Open();
    window.show();
    OpenDocuments(window, documents);
}

void App::Event_Open()
{
    if (!Prefs::FileExists())
        Prefs::StoreFirstRun();
    if (Prefs::ShowNotice.Get()) {
        Prefs::ShowNotice.Set(false);
        NoticeWindow::Shared()->ShowModal();
    }
}

void App::Event_OpenDocument(MainWindow& window, const QString& path)
{
    if (path.isEmpty() || !LookUpItem(path))
        return;
    window.AddItem(path);
    window.ToolbarStatus();
}

void App::OpenDocuments(MainWindow& window, const QStringList& paths)
{
    // During a run no row is added and each document refreshes the toolbar.
    if (window.RunStatus().Working()) {
        for (const QString& path : paths)
            Event_OpenDocument(window, path);
        return;
    }
    // A path that rows are made from as it stands is looked up once, when
    // its row is made; any other is looked up here, and the toolbar is told
    // when it named an item, which may give no row (the root).
    bool named = false;
    QStringList items;
    items.reserve(paths.size());
    for (const QString& path : paths) {
        if (!ItemRowFactory::NamesAsWritten(path))
            continue;
        named = named || !ItemRowFactory::TakenAsGiven(path);
        items.append(path);
    }
    if (window.AddItemBatch(items) > 0 || named)
        window.ToolbarStatus();
}

void App::DocumentsArrived(const QStringList& paths)
{
    // Until the window's opening step has reloaded the saved list, a row
    // added would be swept away with it.
    if (!m_windowOpen) {
        m_waiting += paths;
        return;
    }
    DocumentsHandedOver(*m_mainWindow, paths);
}

void App::DocumentsHandedOver(MainWindow& window, const QStringList& paths)
{
    if (!paths.isEmpty()) {
        const BusyCursor busy;
        OpenDocuments(window, paths);
    }
    // A later launch, with documents or without, asks for the running window.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

void App::Identify()
{
    setWindowIcon(Icons::Application());
    setDesktopFileName(QStringLiteral("tessivar-rename"));
}

void App::Quit()
{
    // The main window closes through its close step and may refuse; the
    // program's own quit then stops too, as it does for every window that
    // stays open.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void App::WatchQuitSignals()
{
    // The system's request to end the program (a logout, a kill, Ctrl+C in a
    // terminal) takes the road of the Quit command, so the rule set, the
    // item list and the window's place are kept as they are at a quit; it
    // comes from outside the window, so nothing on the way asks the user.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_quitSignalWrite = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, read = ends[0]] {
        char bytes[16];
        while (::read(read, bytes, sizeof bytes) > 0) {
        }
        SessionEnds();
    });
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void App::SessionEnds()
{
    if (m_windowOpen) {
        m_mainWindow->EndSession();
        return;
    }
    // The window is still opening (the first-run notice is up): the notice
    // closes unanswered, the opening runs on, and the window then ends the
    // session, saving what it opened with.
    if (!std::exchange(m_sessionEnded, true))
        new UnansweredWindows(this);
}

void App::ShowEditMenu(QWidget* field, const QPoint& pos)
{
    // The Edit menu's text commands act on the focused field.
    field->setFocus(Qt::PopupFocusReason);
    // A scroll area reports the click in its viewport's coordinates.
    const auto* scrollArea = qobject_cast<QAbstractScrollArea*>(field);
    const QWidget* origin = scrollArea != nullptr ? scrollArea->viewport() : field;
    MenuBar1::Shared()->FindMenu(u"EditMenu")->popup(origin->mapToGlobal(pos));
}
