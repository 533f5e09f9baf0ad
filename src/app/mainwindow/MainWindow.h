// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/pictures/FileTypeIconProvider.h"
#include "app/shell/AppServices.h"
#include "app/shell/WindowPlacement.h"
#include "items/FailLog.h"
#include "items/ItemIcons.h"
#include "items/ItemRowFactory.h"
#include "items/ModelRunRows.h"
#include "items/RenameRuns.h"
#include "items/RunState.h"
#include "items/RunView.h"
#include "rules/DiskItemLookup.h"
#include "rules/RenameEngine.h"
#include "support/SaveFailure.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class ItemListModel;
class ListLinesModel;
struct CommandStates;
enum class CopyKind;
class ListboxView;
class QMenu;
class QAction;
class QStackedWidget;

namespace MainWindowLayout {
struct ControlLayout;
}

// The application's main window: the item list, the rule tab panel with the
// rule controls on its seven pages, the count line and "Only change selected
// items". Every control carries its name as its object name and is reached by
// it. A control's events are bound, as the control is made, to the handlers
// the event table of MainWindow.cpp gives them: a rule control's from its row
// in the rule table (RuleControls()), the others' to handlers named after
// control and event ("btnBuildAdd_Action"). The platform's services reach the
// window, and the windows it opens, as one AppServices.
//
// The window's methods live in several files of this folder, one concern each:
//   MainWindow.cpp          construction, the registry of controls, event binding, anchoring
//   MainWindowLayout.cpp    the layout tables
//   MainWindowRules.cpp     preview, rule enabling, the rule controls' handlers, the List and
//                           Build tab buttons
//   MainWindowToolbar.cpp   the toolbar and the enabling of every command
//   MainWindowCommands.cpp  the commands of the menus and the toolbar: what each runs,
//                           where it stands and when it can be used
//   MainWindowItems.cpp     the item list: rows, the Add panel, its events and commands
//   MainWindowRun.cpp       the renaming run, undo, reset and the fail log
//   MainWindowOptions.cpp   rule sets (load, save, clear) and the saved item list
//   MainWindowOpenClose.cpp opening, placing, closing, quitting and the session's end
// Beside them here: the menu bar (MenuBar1), the toolbar (Toolbar1), the List
// rule's lines (ListLinesModel) and the scrolling content area (ContentScroller).
class MainWindow : public QMainWindow, public IRunView
{
    Q_OBJECT

public:
    explicit MainWindow(const AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The control registered under name, or nullptr when there is none.
    QWidget* Control(QStringView name) const;
    template <class T>
    T* Control(QStringView name) const
    {
        return qobject_cast<T*>(Control(name));
    }

    ItemListModel& Items() const { return *m_items; }

    // Enables each rule's fields from its check box and settles the
    // exclusions between the List, Build and Name/Extension rules.
    void OptionsStatus();
    // Recomputes the "Rename" cell of every row from the rule controls.
    void UpdateRenameCol();
    // name with the characters from startPos to just before endPos (1-based)
    // replaced by the value of Build entry tokenIndex for item row `row`.
    QString ReplaceStrWithBuildStr(const QString& name, int row, int tokenIndex, int startPos,
                                   int endPos) const;

    // Enables every command of the toolbar and the menus, and the rule tab
    // panel, from the state of the list and of a run (MainWindowToolbar.cpp).
    // Every change of that state runs it, so that a disabled command's
    // shortcut does nothing.
    void ToolbarStatus() override;

    // Item list (MainWindowItems.cpp)

    // Adds the file or folder at path (the item itself: a symbolic link is
    // listed as the link) as a new row and then shows the new count. Adds
    // nothing and shows nothing while a run is under way, when a row already
    // holds the item (the same item on disk), or when path names nothing.
    void AddItem(const QString& path);
    // AddItem for each of paths in their order, the new rows inserted at once
    // and the count shown once, when a row was added. The number of paths
    // that named an item, added or already listed; 0 while a run is under way.
    int AddItemBatch(const QStringList& paths);
    // The Add command: the Add panel, opened in InitialPickFolder; the chosen
    // items in the panel's order through AddItemBatch, then the toolbar and the
    // count. A cancelled panel changes nothing.
    void AddItems();
    // The Remove command: takes the selected rows out of the list, then
    // refreshes the toolbar and the count; nothing at all on an empty list.
    void RemoveItems();
    // "<n> item(s) in list" under the list, with "," between thousands.
    void UpdateCount() override;
    // The folder the Add panel opens in: empty until the panel is first
    // used, then the Documents folder, then the folder of the item last
    // chosen in it.
    QString InitialPickFolder() const { return m_initialPickFolder; }

    // Launch: opens the selected items, in list order, with their default
    // applications; items gone from disk are passed over. An item that no
    // application opens is told when exactly one row is selected.
    void OpenItems();
    // Go to location: shows each selected item, in list order, in the file
    // manager; its failures are told only when exactly one row is selected.
    void OpenInFinder();
    // Puts one line per selected row, in list order, on the clipboard: the
    // row's folder, "/", the name without its extension, "." and the
    // extension, each part as asked. No selected row: the clipboard stays.
    void CopyToClip(bool folder, bool name, bool extension);
    // CopyToClip with the parts that kind puts on the clipboard.
    void CopyToClip(CopyKind kind);

    // The File menu as the item list pops it up.
    QMenu* FileMenu();

    // Renaming run, undo and fail log (MainWindowRun.cpp)

    // Whether a run or an undo is under way, and what the last run did.
    const RunState& RunStatus() const { return m_runState; }

    // The renaming run over every row, or over the selected rows only. Does
    // nothing while a run or an undo is under way or when the list is empty;
    // refuses with a message when two rows would get one path.
    void DoItems(bool onlySelected);
    // The stop command of the renaming run and the undo: the run stops after
    // its current item. Refreshes nothing; the run does at its end.
    void AbortRenaming();
    // Gives the items of the last renaming run their old names back.
    void UndoItems();
    // Every row's "Rename" cell := its "Original name" cell.
    void ResetItems();

    // The fail log of the run under way, or of the last one that kept one:
    // open (with logging on), write an entry, close. The run takes these
    // steps on the log itself.
    void LogOpen();
    void Log(const QString& text);
    void LogClose();
    // Opens the last fail log with its default application when it exists.
    void LogView();
    // Whether the current or last run keeps a fail log (set from the
    // preference at every run start); false until the first run.
    bool Logging() const { return m_failLog.Logging(); }
    // The fail log file of the last run that kept one; "" until then.
    QString LogFile() const { return m_failLog.LogFile(); }
    // Deletes every fail log file the runs kept, as the closing step does.
    void DeleteLogFile();

    // Rule sets and the saved item list (MainWindowOptions.cpp)

    // Sets the stored rule controls one by one, in rule-set key order, from
    // a rule-set file: the one the user picks (ask), else the one last loaded
    // or saved, else the default one. Empties the List table on the way.
    void LoadOptions(bool ask);
    // Stores the rule controls in the file the user picks (ask), which then
    // becomes the current one, or in the current one. A file that cannot be
    // saved is told.
    void SaveOptions(bool ask);
    // Unchecks, empties and sets to their first item the stored rule controls
    // but pmFileName and pmExt, and empties the List table.
    void ClearOptions();
    // Rebuilds the item list from the saved item list when keeping it is on;
    // selects row selectRow alone (0 when out of range), or leaves the
    // selection when it is -1.
    void LoadList(int selectRow);
    // When keeping the list is on (the preference Save) and the list has
    // rows, writes their paths in place of the saved item list, asking first
    // when there are 200 rows or more (not once the session ends); otherwise,
    // or on "No", deletes the saved item list. A list that cannot be written
    // leaves the old one as it was, and says why.
    SaveResult SaveList();

    // Opening, closing and quitting (MainWindowOpenClose.cpp)

    // The opening step, once, before the window is first shown: title, place
    // and size, rule tab, "Only change selected items", the rule set, the
    // saved item list, the first preview and the focus on the item list.
    void Event_Open();
    // Asked before the window closes: true refuses, which it does while a
    // run is under way. appQuitting is not looked at.
    bool Event_CancelClose(bool appQuitting);
    // The closing step: saves the rule set, deletes the last fail log, stores
    // the window's state with the rule set's file (LastProfile), saves the
    // item list, tells the files that could not be saved, and runs the quit
    // routine; each file is written once. Nothing while a run is under way.
    void Event_Close();
    // The window became the active window.
    void Event_Activate();
    // Places and sizes the window from the preferences X, Y, W and H on the
    // free area of the screen that holds the stored place (the primary one
    // when none does), its whole frame within that area: X and Y are the
    // frame's position, W and H the size of the content area under the menu
    // bar and toolbar.
    void SetWindowPos();
    void DoTitle();
    // The quit routine: asks the program to quit once the current event has
    // been handled, by the road of the Quit command, whose closing step saves
    // what a quit saves, once. Nothing while a run is under way.
    void DoQuit();
    // The session ends (a logout or shutdown, a closed terminal, a
    // terminal's interrupt): the program saves what a quit saves and ends,
    // whatever is open. Every question and window up closes unanswered, and
    // none that comes up on the way out waits (UnansweredWindows); the saved
    // item list is written as on "Yes". A run or an undo under way stops at
    // its next item, as Stop stops it, keeping its record; the quit follows
    // its end. Otherwise the quit comes once the current event has been
    // handled, by the road of the Quit command. A second call changes
    // nothing.
    void EndSession();

    // The rule controls' events come from the rule table (RuleControls(),
    // bound in MainWindow.cpp): a change recomputes the preview, after
    // RuleSwitched for a rule's own check box, and a contextual click in free
    // text asks for the Edit menu. A control that does more has a handler of
    // its own, named after control and event (MainWindowRules.cpp).

    // A rule's own check box changed: the enabling settles (OptionsStatus),
    // then the preview follows the settled controls.
    void RuleSwitched();
    // The List table's selection changed, or its lines moved.
    void lbList_Change();
    void edListPaste_Action();
    void edListClear_Action();
    void btnListRemove_Action();
    void btnBuildAdd_Action();
    void btnBuildClear_Action();
    // The template becomes its own help tag, then the preview follows.
    void edBuild_TextChange();

    // Item list events (MainWindowItems.cpp)
    void Listbox1_Change();
    void Listbox1_MouseDown(const QPoint& pos);
    void Listbox1_DropObject(const QStringList& paths);
    void Listbox1_DoubleClick();
    // A click on a column heading: the rows by "Original name".
    void Listbox1_SortColumn(int column);

    // Commands (MainWindowCommands.cpp)

    // Enables the menu bar's commands from the state of the list and of a
    // run, as ToolbarStatus does; runs again before a menu opens.
    void HandleMenuStatus();

Q_SIGNALS:
    // The program is asked to quit: by the Quit command at once, by the quit
    // routine and the session's end once the current event has been handled.
    void QuitAsked();
    // A contextual click at pos (in field's coordinates) in a free-text rule
    // field asks for the Edit menu there.
    void EditMenuAsked(QWidget* field, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct PlacedControl
    {
        QWidget* widget;
        const MainWindowLayout::ControlLayout* layout;
    };

    void Layout();
    void CreateControls();
    void BindEvents(QWidget* control, const MainWindowLayout::ControlLayout& layout);
    // Ties each label that stands for a control to it and each hint to the
    // control it describes; a popup beside no label gets an unseen one.
    void TieLabels();
    void SetTabOrders();
    void PlaceWindowControls();
    void PlacePageControls();
    // The content area's laid-out size at the desktop's font.
    QSize ContentLaidOut() const;
    // The content area at which the window shows every control and every
    // toolbar item whole: the laid-out size, as wide as the toolbar's items.
    QSize WindowLaidOut() const;
    // The smallest content the controls are laid out on, the item list
    // showing a few rows; the window may still be smaller: it then scrolls.
    QSize ContentSmallest() const;
    // What the window's placement needs to know of it, chrome being what
    // its frame adds around the content area.
    WindowPlacement::Window PlacementFacts(QSize chrome) const;
    RenameOptions ReadOptions() const;

    AppServices m_services;
    // How much the layout tables grow for the desktop's font (LayoutScale).
    double m_scale;
    DiskItemLookup m_itemLookup;
    RenameEngine m_engine{m_services.clock, m_itemLookup};
    ItemListModel* m_items;
    ListLinesModel* m_listLines;
    QWidget* m_content = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QHash<QStringView, QWidget*> m_controls;
    std::vector<PlacedControl> m_windowControls;
    std::vector<PlacedControl> m_pageControls;

    // Item list
    void Listbox1_Open();
    ListboxView* ItemList() const;
    FileTypeIconProvider m_iconProvider;
    ItemIcons m_rowIcons{*m_items};
    ItemRowFactory m_rowFactory{&m_rowIcons};
    QString m_initialPickFolder;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    // Renaming run
    // What the run asks of the window, with ToolbarStatus and UpdateCount.
    void SetHorizontalScrollBar(bool on) override;
    void ProcessEvents() override;
    // The one place where what a run came to becomes the words the user
    // reads, and where the fail log is offered.
    void TellOutcome(const RunOutcome& outcome) override;
    // The run's rows are those of Listbox1 and its selection, which exist
    // once the controls are made: the run is made on first use.
    RenameRuns& Runs();
    // Runs run (a renaming run or an undo of Runs()) with the busy pointer
    // up and the list's changes told in batches, then takes up its outcome:
    // the end of a run that started is told to screen readers, and quits
    // when the session ended meanwhile.
    void RunWhole(const std::function<RunOutcome()>& run);

    FailLog m_failLog{m_services.clock, m_services.desktop};
    RunState m_runState;
    // Tests set the run state as a run or an undo leaves it, without one.
    friend struct RunStateAccess;
    // When ProcessEvents last handled the events; invalid at a run's start.
    QElapsedTimer m_eventsHandled;
    std::unique_ptr<ModelRunRows> m_runRows;
    std::unique_ptr<RenameRuns> m_runs;

    // Rule sets and the saved item list

    // While a rule set is loaded or cleared the preview is held: the
    // controls' events ask for it and the release computes it once.
    // PreviewHeld() notes the ask and tells UpdateRenameCol to wait.
    bool PreviewHeld();
    void HoldPreview();
    void ReleasePreview();
    void SetRuleControl(const RuleControl& control, const ControlValue& value);
    // Stores the rule controls in the current rule-set file, in one write.
    SaveResult WriteOptions();
    // Empties the List table for a load or a clear.
    void ClearListLines();
    int m_previewHolds = 0;
    bool m_previewAsked = false;

    // Opening, closing, toolbar and menus
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool m_sessionEnding = false;
    // Tells the user, once, each file that could not be saved and why; at a
    // session end, where nobody is there to answer, on the standard error
    // output.
    void TellSaveFailures(const SaveFailures& failures);
    // Tells screen readers that a run or an undo has ended.
    void TellRunEnded();
    // Asks for the quit once the current event has been handled.
    void QuitSoon();
    // The room the menu bar and toolbar take around the content area.
    QSize Chrome();
    // Places and sizes the window as SetWindowPos says, from these values.
    void PlaceFrame(const WindowPlacement::Stored& stored);
    // Places the window again when the desktop framed it otherwise than it was
    // placed for.
    void KeepFrameOnScreen();
    // The top-left corner of the window's frame, as the desktop frames the
    // window now. The toolkit's pos() learns of a frame only when the window
    // moves or is resized, and a desktop may frame it without either.
    QPoint FramePosition() const;
    // The title bar and borders the window was placed for, and where its
    // content was put inside them.
    QMargins m_placedFrame;
    QPoint m_placedContent;

    // Makes the toolbar Toolbar11 above the content area.
    void CreateToolbar();

    // The commands of the menus and the toolbar (MainWindowCommands.cpp):
    // the table that gives each its items, its call and its state; the
    // items as bound, each with the state that enables it.
    struct Command;
    static const Command kCommands[];
    struct CommandItem
    {
        // The shared menu bar may go before the window does.
        QPointer<QAction> item;
        bool CommandStates::*enabled;
        bool onMenus; // an item of the menu bar, enabled again as its menu opens
    };
    std::vector<CommandItem> m_commandItems;
    // Binds every item of the table to its command, fills the toolbar's
    // drop-down menus, and has the menus enabled afresh as they open.
    void BindCommands();
    // Binds item to the command's call and, for the enabling, to its state.
    void BindItem(QAction* item, const Command& command, bool onMenus);
    // Sets the bound items' enabled states, or the menus' alone.
    void EnableCommands(const CommandStates& states, bool menusOnly);

    // Which commands can be used: the one computation that ToolbarStatus and
    // HandleMenuStatus apply, from the list and from the run state, which it
    // reads through RunWorking and CanUndo alone.
    CommandStates CommandStatus() const;
    bool RunWorking() const;
    bool CanUndo() const;
    // The first selected row of the item list, -1 when no row is selected.
    int ListIndex() const;
};
