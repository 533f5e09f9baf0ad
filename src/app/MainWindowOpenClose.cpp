// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's opening, its refusal to close during a run, its closing
// step and the quit routine.
#include "app/MainWindow.h"

#include "app/App.h"
#include "app/SavedList.h"
#include "app/WindowPlacement.h"
#include "items/RunState.h"
#include "rules/RuleSetFiles.h"
#include "support/SupMisc.h"
#include "support/SupOptions.h"
#include "support/SupPrefs.h"
#include "support/Text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

namespace {

QString BoolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void MainWindow::Event_Open()
{
    DoTitle();
    SetWindowPos();
    auto* tabs = Control<QTabWidget>(u"TabPanel1");
    const int tab = SupMisc::NumberFieldValue(SupPrefs::GetPref(QStringLiteral("LastTab")));
    // A tab number that names no tab opens on the first tab.
    tabs->setCurrentIndex(tab >= 0 && tab < tabs->count() ? tab : 0);
    // The List table's replacement column is editable from the start (its
    // model says so); nothing to switch on here.
    Control<QCheckBox>(u"cbOnlySelected")
        ->setChecked(Text::SameText(SupPrefs::GetPref(QStringLiteral("OnlySelected")), u"True"));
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
    PlaceFrame({SupPrefs::GetPref(QStringLiteral("X")), SupPrefs::GetPref(QStringLiteral("Y")),
                SupPrefs::GetPref(QStringLiteral("W")), SupPrefs::GetPref(QStringLiteral("H"))});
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
    move(placed.topLeft());
    resize(placed.size() + bars);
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
    return Globals::Working;
}

void MainWindow::Event_Close()
{
    if (Globals::Working)
        return;
    SaveOptions(false);
    DeleteLogFile();
    const bool onlySelected = Control<QCheckBox>(u"cbOnlySelected")->isChecked();
    SupPrefs::PutPref(QStringLiteral("OnlySelected"), BoolText(onlySelected));
    SupPrefs::PutPref(QStringLiteral("X"), QString::number(x()));
    SupPrefs::PutPref(QStringLiteral("Y"), QString::number(y()));
    SupPrefs::PutPref(QStringLiteral("W"), QString::number(centralWidget()->width()));
    SupPrefs::PutPref(QStringLiteral("H"), QString::number(centralWidget()->height()));
    const int tab = Control<QTabWidget>(u"TabPanel1")->currentIndex();
    SupPrefs::PutPref(QStringLiteral("LastTab"), QString::number(tab));
    DoQuit();
}

void MainWindow::DoQuit()
{
    if (Globals::Working)
        return;
    Globals::SaveList();
    SaveOptions(false);
    // Acted on once the current event has been handled, as the Quit command.
    QMetaObject::invokeMethod(qApp, &App::Quit, Qt::QueuedConnection);
}

void MainWindow::EndSession()
{
    // During a run the window stays open, as for every quit; the program
    // goes on as before, asking at its next quit as ever.
    if (Globals::Working)
        return;
    m_sessionEnding = true;
    // The session waits a short while and then kills the program: whatever
    // is open closes now, and the closing step saves as it goes.
    App::Quit();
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
