// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolBar>

class QMenu;

// The main window's toolbar: sixteen items in four groups divided by three
// separators, captions under the pictures. Each item is an action whose
// object name is its name; the members below hold them for the life of the
// toolbar. A click on an item triggers it; the window binds each to its
// command. A click on a drop-down item only opens its menu, whose entries
// are triggered in their turn; Space on it opens the menu with its first
// entry highlighted. A screen reader finds a drop-down item as a menu button.
class Toolbar1 : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar1(QWidget* parent = nullptr);

    // The help tag an item was given, "" for none. The item's button shows
    // it as its tooltip, and a button without one shows none.
    static QString HelpTag(const QAction* item);

    // Makes item a drop-down item that opens menu at a click.
    void SetDropDownMenu(QAction* item, QMenu* menu);

    // The items, left to right.
    QAction* btnAdd = nullptr;
    QAction* btnRemove = nullptr;
    QAction* ToolItem3 = nullptr;
    QAction* btnRename = nullptr;
    QAction* btnStop = nullptr;
    QAction* btnPreview = nullptr;
    QAction* btnReset = nullptr;
    QAction* btnUndo = nullptr;
    QAction* ToolItem2 = nullptr;
    QAction* btnGoTo = nullptr;
    QAction* btnOpen = nullptr;
    QAction* ToolItem1 = nullptr;
    QAction* btnCopy = nullptr;
    QAction* btnClearOptions = nullptr;
    QAction* btnPrefs = nullptr;
    QAction* btnQuit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
