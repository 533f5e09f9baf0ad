// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QStringList>

#include <memory>
#include <optional>

class MainWindow;
class SingleInstance;

// The application object: one per process, made by main().
//
// Start-up runs in this order: the file types and the command line's own
// bytes (in main(), before the application object), the application object,
// the main window with its menu bar and toolbar, the application's opening
// step, the window's opening step, the documents named on the command line,
// then the event loop.
//
// The application's opening step comes before the window's: on a first run it
// must find no preferences file, and the window's opening step makes one when
// it records the rule set it loaded. The documents come after the window's
// opening step, which reloads the saved item list into an emptied list.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // Runs the program and returns its exit status. When the program already
    // runs for this user, hands the documents named on the command line
    // (absolute paths) to it and ends at once (MeetRunningProgram);
    // otherwise starts and runs until the user quits. The documents are let
    // go once the start has listed them.
    int Run(QStringList documents);

    // A launch meets the program already running through instance: the exit
    // status when this launch ends here (0 when the running program took the
    // documents; 1 when it did not, which a message box tells the user),
    // nothing when this launch is to run the program itself.
    static std::optional<int> MeetRunningProgram(SingleInstance& instance, const QStringList& documents);

    // The application's opening step: on a first run (no preferences file)
    // writes the ten default preferences in order; clears Working and
    // Aborted; shows the first-run notice modally while ShowNotice is True
    // (any case) or empty, storing False first.
    static void Event_Open();

    // A document handed to the program: an existing file or folder (a
    // symbolic link as itself) joins window's item list and the toolbar is
    // refreshed; a path that names nothing is passed over.
    static void Event_OpenDocument(MainWindow& window, const QString& path);

    // Documents handed to the program at once (the command line's, a later
    // launch's): each as by Event_OpenDocument, the new rows inserted
    // together and the toolbar refreshed once, when a document named an item.
    static void OpenDocuments(MainWindow& window, const QStringList& paths);

    // Documents a later launch handed over (possibly none): they join the
    // item list as by OpenDocuments, and the window comes forward,
    // restored when it was minimised, raised and made the active window.
    static void DocumentsHandedOver(MainWindow& window, const QStringList& paths);

    // Binds what window asks of the application: its quits to Quit, and the
    // contextual clicks in its free-text rule fields to ShowEditMenu.
    static void Serve(MainWindow& window);

    // The opening of the program once the main window is made: the
    // application's and the window's opening steps in their order, the
    // window shown, then the documents.
    static void Open(MainWindow& window, const QStringList& documents);

    // Shows the program to the desktop as its own: the application icon on
    // every window, and the name of its desktop entry, by which the task bar
    // finds the program's icon and name.
    static void Identify();

    // The Quit command, also what the quit routine queues: closes the main
    // window through its close step and ends the program. When the window
    // refuses (a run is under way) the program goes on; when it has closed
    // already, the program just ends.
    static void Quit();

    // The free-text rule fields' contextual menu: the Edit menu, popped up at
    // pos (in field's coordinates) with field focused, so that its text
    // commands act on field.
    static void ShowEditMenu(QWidget* field, const QPoint& pos);

private:
    void Start(QStringList documents);
    void DocumentsArrived(const QStringList& paths);
    // The system asks the program to end (SIGTERM, SIGHUP, SIGINT): each
    // request reaches SessionEnds through the event loop.
    void WatchQuitSignals();
    // The session ends: the main window ends it (MainWindow::EndSession),
    // once it has opened.
    void SessionEnds();

    std::unique_ptr<MainWindow> m_mainWindow;
    SingleInstance* m_instance = nullptr;
    // Documents handed over before the main window has opened.
    QStringList m_waiting;
    bool m_windowOpen = false;
    // The session ended before the window had opened.
    bool m_sessionEnded = false;
};
