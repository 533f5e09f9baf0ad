// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/MenuBar1.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// One row of a menu table. The views point into string literals, which live as long as the
// program, so a row owns no text. Rows are added in table order, and that is the order the user
// sees.
struct ItemFact
{
    // Must name a menu that AddMenu has already registered, since the row's action is appended
    // through the pointer FindMenu returns for it.
    QStringView parent;
    // Key in m_items as well as the object name. It must be unique over all tables, separators
    // included, because a later row with the same name would take over the look-up.
    QStringView name;
    QStringView text;           // "-" makes a separator, which shows no text
    QStringView shortcuts = {}; // portable key texts, "; " between several
    QAction::MenuRole role = QAction::NoRole;
};

// The three items a desktop with an application menu would move there; here
// they stay where they are appended.
constexpr QAction::MenuRole kQuit = QAction::QuitRole;
constexpr QAction::MenuRole kAbout = QAction::AboutRole;
constexpr QAction::MenuRole kPrefs = QAction::PreferencesRole;

// clang-format off
// "Ctrl+=" beside "Ctrl++": the plus sign shares its key with "=" on many
// keyboards, and Ctrl with that key alone then adds too.
const ItemFact kFileItems[] = {
    {u"FileMenu", u"FileQuit", u"&Quit", u"Ctrl+Q", kQuit},
    {u"FileMenu", u"FileAdd", u"Add file(s)/folder(s)", u"Ctrl++; Ctrl+="},
    {u"FileMenu", u"FileRemove", u"Remove from list", u"Ctrl+-"},
    {u"FileMenu", u"UntitledSeparator", u"-"},
    {u"FileMenu", u"FileRename", u"Rename all"},
    {u"FileMenu", u"FileRenameselected", u"Rename selected"},
    {u"FileMenu", u"FileStop", u"Stop"},
    {u"FileMenu", u"FileReset", u"Reset"},
    {u"FileMenu", u"FileUndo", u"Undo"},
    {u"FileMenu", u"UntitledSeparator0", u"-"},
    {u"FileMenu", u"FileOpen", u"Launch", u"Ctrl+L"},
    {u"FileMenu", u"FileGoTo", u"Go to location in the file manager", u"Ctrl+F"},
    {u"FileMenu", u"UntitledSeparator1", u"-"},
};
const ItemFact kCopyItems[] = {
    {u"FileCopy", u"CopyComplete", u"Complete path (folder, filename, extension)"},
    {u"FileCopy", u"CopyFilename", u"Filename only"},
    {u"FileCopy", u"CopyExt", u"Extension only"},
    {u"FileCopy", u"CopyFilenameExt", u"Filename and extension"},
    {u"FileCopy", u"CopyFolder", u"Folder only"},
};
// Kept apart from kFileItems because the FileCopy submenu stands between the two groups and
// actions appear in the order they are appended.
const ItemFact kFileItemsAfterCopy[] = {
    {u"FileMenu", u"UntitledSeparator2", u"-"},
    {u"FileMenu", u"FileLoadoptions", u"Load options"},
    {u"FileMenu", u"FileSaveoptionsas", u"Save options as..."},
    {u"FileMenu", u"FileClearalloptions", u"Clear all options"},
};
const ItemFact kEditItems[] = {
    {u"EditMenu", u"EditUndo", u"&Undo", u"Ctrl+Z"},
    {u"EditMenu", u"UntitledMenu1", u"-"},
    {u"EditMenu", u"EditCut", u"Cu&t", u"Ctrl+X"},
    {u"EditMenu", u"EditCopy", u"&Copy", u"Ctrl+C"},
    {u"EditMenu", u"EditPaste", u"&Paste", u"Ctrl+V"},
    {u"EditMenu", u"EditClear", u"&Delete"},
    {u"EditMenu", u"UntitledMenu0", u"-"},
    {u"EditMenu", u"EditSelectAll", u"Select &All", u"Ctrl+A"},
};
// The empty braces in the last two rows hold the place of the shortcuts, so that the role can
// follow.
const ItemFact kHelpItems[] = {
    {u"HelpMenu", u"HelpHelp", u"Help", u"F1"},
    {u"HelpMenu", u"HelpWebsite", u"Website"},
    {u"HelpMenu", u"HelpAbout", u"About", {}, kAbout},
    {u"HelpMenu", u"HelpPreferences", u"Preferences", {}, kPrefs},
};
// clang-format on

enum class TextEdit { Cut, Copy, Paste, Delete, SelectAll };

// The desktop's text editing on the focused text field or text area of the
// window. The window's own focus is asked, not the application's, which a
// popped-up menu holds while it is open.
void EditFocusedText(const QWidget* window, TextEdit edit)
{
    // Null when no child has had the focus. Both casts then give null and the command does
    // nothing, as it does for a focused widget of another kind.
    QWidget* focus = window->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        switch (edit) {
        case TextEdit::Cut: line->cut(); break;
        case TextEdit::Copy: line->copy(); break;
        case TextEdit::Paste: line->paste(); break;
        case TextEdit::Delete:
            // Delete takes the selection only, never the character after the caret.
            if (line->hasSelectedText() && !line->isReadOnly())
                line->del();
            break;
        case TextEdit::SelectAll: line->selectAll(); break;
        }
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(focus)) {
        switch (edit) {
        case TextEdit::Cut: area->cut(); break;
        case TextEdit::Copy: area->copy(); break;
        case TextEdit::Paste: area->paste(); break;
        case TextEdit::Delete:
            // The cursor edits the document directly and does not heed the widget's read-only
            // state, so that is checked here. Without a selection the call removes nothing.
            if (!area->isReadOnly())
                area->textCursor().removeSelectedText();
            break;
        case TextEdit::SelectAll: area->selectAll(); break;
        }
    }
}

} // namespace

// Creates the one bar at the first call and returns the same one afterwards. It starts without a
// parent, so its lifetime is up to whoever takes it.
MenuBar1* MenuBar1::Shared()
{
    // Turns null by itself when the bar is destroyed, for instance along with a window that owned
    // it. The next call then builds a new bar instead of returning a dangling pointer.
    static QPointer<MenuBar1> shared;
    if (shared.isNull())
        shared = new MenuBar1;
    return shared;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    // The three calls set the order of the menus in the bar. They must come before the connections
    // below, which look their actions up by name and would get null.
    Untitled0();
    Untitled1();
    Untitled2();

    connect(FindItem(u"FileQuit"), &QAction::triggered, this, &MenuBar1::Quit);
    // Each handler calls window() when its item is triggered, not here, so it acts on the window
    // that holds the bar at that moment.
    const std::pair<QStringView, TextEdit> edits[] = {
        {u"EditCut", TextEdit::Cut},
        {u"EditCopy", TextEdit::Copy},
        {u"EditPaste", TextEdit::Paste},
        {u"EditClear", TextEdit::Delete},
        {u"EditSelectAll", TextEdit::SelectAll},
    };
    // The binding is captured under a name of its own: clang before 16
    // cannot capture a structured binding.
    for (const auto& [name, edit] : edits)
        connect(FindItem(name), &QAction::triggered, this,
                [this, edit = edit] { EditFocusedText(window(), edit); });
}

// Null for an unknown name; the match is exact, case included. Menus are found too, through the
// action that stands for them.
QAction* MenuBar1::FindItem(QStringView name) const
{
    return m_items.value(name.toString(), nullptr);
}

QMenu* MenuBar1::FindMenu(QStringView name) const
{
    // Null for an unknown name and also for a plain item: "FileCopy" gives its submenu, "FileQuit"
    // gives null.
    const QAction* item = FindItem(name);
    return item != nullptr ? item->menu() : nullptr;
}

void MenuBar1::Untitled0()
{
    AddMenu(nullptr, u"FileMenu", u"&File");
    for (const ItemFact& fact : kFileItems)
        AddItem(FindMenu(fact.parent), fact.name, fact.text, fact.shortcuts, fact.role);
    // Added after kFileItems, so that it sits below the last separator there, and before
    // kCopyItems, whose rows look it up as their parent.
    AddMenu(FindMenu(u"FileMenu"), u"FileCopy", u"Copy to clipboard");
    for (const ItemFact& fact : kCopyItems)
        AddItem(FindMenu(fact.parent), fact.name, fact.text, fact.shortcuts, fact.role);
    for (const ItemFact& fact : kFileItemsAfterCopy)
        AddItem(FindMenu(fact.parent), fact.name, fact.text, fact.shortcuts, fact.role);
}

void MenuBar1::Untitled1()
{
    AddMenu(nullptr, u"EditMenu", u"&Edit");
    for (const ItemFact& fact : kEditItems)
        AddItem(FindMenu(fact.parent), fact.name, fact.text, fact.shortcuts, fact.role);
}

void MenuBar1::Untitled2()
{
    AddMenu(nullptr, u"HelpMenu", u"Help");
    for (const ItemFact& fact : kHelpItems)
        AddItem(FindMenu(fact.parent), fact.name, fact.text, fact.shortcuts, fact.role);
}

// A null parent puts the menu on the bar itself, otherwise it becomes a submenu of the parent.
QMenu* MenuBar1::AddMenu(QMenu* parent, QStringView name, QStringView text)
{
    // The owner deletes the menu; addMenu below only shows it and takes no ownership.
    QWidget* owner = parent != nullptr ? static_cast<QWidget*>(parent) : this;
    auto* menu = new QMenu(text.toString(), owner);
    menu->setObjectName(name.toString());
    QAction* item = menu->menuAction();
    // The default role lets macOS move an item by its text; this keeps the menu in its place.
    item->setMenuRole(QAction::NoRole);
    if (parent != nullptr)
        parent->addMenu(menu);
    else
        addMenu(menu);
    // Registering the menu's own action is what lets FindMenu get back to the menu through menu().
    Register(item, name);
    return menu;
}

void MenuBar1::AddItem(QMenu* parent, QStringView name, QStringView text, QStringView shortcuts,
                       QAction::MenuRole role)
{
    // A separator's text would be drawn as a section heading.
    const bool separator = text == u"-";
    auto* item = new QAction(separator ? QString() : text.toString(), parent);
    item->setSeparator(separator);
    // "Ctrl++; Ctrl+=" becomes a list of two key sequences, either of which triggers the item; the
    // first is the one shown beside its text. An empty text leaves the item without a shortcut.
    if (!shortcuts.isEmpty())
        item->setShortcuts(QKeySequence::listFromString(shortcuts.toString()));
    item->setMenuRole(role);
    parent->addAction(item);
    Register(item, name);
}

void MenuBar1::Register(QAction* item, QStringView name)
{
    item->setObjectName(name.toString());
    m_items.insert(name.toString(), item);
}
