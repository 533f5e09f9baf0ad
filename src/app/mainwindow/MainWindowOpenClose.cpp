// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's opening, its refusal to close during a run, its closing
// step, the quit routine and the session's end.
#include "app/mainwindow/MainWindow.h"

#include "app/shell/Prefs.h"
#include "app/shell/WindowPlacement.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/UnansweredWindows.h"
#include "rules/RuleSetFiles.h"
#include "support/PathBytes.h"
#include "support/SupOptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>
#include <utility>

void MainWindow::Event_Open()
{
    DoTitle();
    SetWindowPos();
    auto* tabs = Control<QTabWidget>(u"TabPanel1");
    const int tab = Prefs::LastTab.Get();
    // A tab number that names no tab opens on the first tab.
    tabs->setCurrentIndex(tab >= 0 && tab < tabs->count() ? tab : 0);
    // The List table's replacement column is editable from the start (its
    // model says so); nothing to switch on here.
    Control<QCheckBox>(u"cbOnlySelected")->setChecked(Prefs::OnlySelected.Get());
    SupOptions::OptionsFileName = RuleSetFiles::DefaultFileName();
    LoadOptions(false);
    OptionsStatus();
    LoadList(0);
    UpdateRenameCol();
    Control(u"Listbox1")->setFocus();
}

QSize MainWindow::Chrome()
{
    // A hidden window lays itself out only when asked.
    layout()->invalidate();
    layout()->activate();
    return size() - centralWidget()->size();
}

void MainWindow::SetWindowPos()
{
    PlaceFrame({Prefs::X.Get(), Prefs::Y.Get(), Prefs::W.Get(), Prefs::H.Get()});
}

void MainWindow::PlaceFrame(const WindowPlacement::Stored& stored)
{
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    // The title bar and borders, as far as the desktop tells them before the
    // window is shown; the frame holds the menu bar and the toolbar too.
    create();
    const QMargins decoration = windowHandle()->frameMargins();
    m_placedFrame = decoration;
    const QSize bars = Chrome();
    const QSize chrome = bars
                         + QSize(decoration.left() + decoration.right(),
                                 decoration.top() + decoration.bottom());
    const QRect placed = WindowPlacement::Place(stored, screens, PlacementFacts(chrome));
    // The content goes inside the frame the desktop gives the window now: a
    // move() would go by the frame the toolkit last heard of when the window
    // moved or was resized, which the desktop may frame without either.
    m_placedContent = placed.topLeft() + QPoint(decoration.left(), decoration.top());
    setGeometry(QRect(m_placedContent, placed.size() + bars));
}

QPoint MainWindow::FramePosition() const
{
    const QWindow* window = windowHandle();
    return window != nullptr ? window->framePosition() : pos();
}

void MainWindow::DoTitle()
{
    setWindowTitle(QStringLiteral("Tessivar Rename"));
}

void MainWindow::Event_Activate()
{
    DoTitle();
}

bool MainWindow::Event_CancelClose(bool)
{
    return m_runState.Working();
}

void MainWindow::Event_Close()
{
    if (m_runState.Working())
        return;
    // Every road out of the program comes here once, and each file is
    // written once, whole; a new preferences file gets its keys in the order
    // they have always been stored in. What could not be saved is told, and
    // the quit goes on.
    SaveFailures failures;
    failures.Add(WriteOptions());
    DeleteLogFile();
    const bool onlySelected = Control<QCheckBox>(u"cbOnlySelected")->isChecked();
    const int tab = Control<QTabWidget>(u"TabPanel1")->currentIndex();
    const QPoint frame = FramePosition();
    failures.Add(Prefs::Store({Prefs::LastProfile.Entry(SupOptions::OptionsFileName),
                               Prefs::OnlySelected.Entry(onlySelected), Prefs::X.Entry(frame.x()),
                               Prefs::Y.Entry(frame.y()), Prefs::W.Entry(centralWidget()->width()),
                               Prefs::H.Entry(centralWidget()->height()), Prefs::LastTab.Entry(tab)}));
    failures.Add(SaveList());
    TellSaveFailures(failures);
    DoQuit();
}

void MainWindow::TellSaveFailures(const SaveFailures& failures)
{
    if (failures.IsEmpty())
        return;
    if (!m_sessionEnding) {
        Globals::ErrorMsg(failures.Message());
        return;
    }
    for (const QString& line : failures.Lines())
        std::fprintf(stderr, "%s\n", PathBytes::EncodeLossy(line).constData());
}

void MainWindow::DoQuit()
{
    if (m_runState.Working())
        return;
    // As the Quit command, whose closing step saves.
    QuitSoon();
}

void MainWindow::EndSession()
{
    if (std::exchange(m_sessionEnding, true))
        return;
    // The session waits a short while and then kills the program: nothing
    // on the way out may wait for an answer.
    new UnansweredWindows(this);
    // The run's end asks for the quit (RunWhole).
    if (m_runState.underWay) {
        AbortRenaming();
        return;
    }
    QuitSoon();
}

void MainWindow::QuitSoon()
{
    QMetaObject::invokeMethod(this, &MainWindow::QuitAsked, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(!event->spontaneous())) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    QMainWindow::changeEvent(event);
}
