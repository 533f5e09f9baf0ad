// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QHash>
#include <QMenuBar>
#include <QString>
#include <QStringView>

// The application's menu bar: File, Edit and Help. Every item is an action
// whose object name is its name, found by that name anywhere in the tree;
// a menu's own item (its title, or the "Copy to clipboard" item) carries the
// menu's name and so does the menu.
//
// What the bar does by itself, as a desktop's menu bar does: Cut, Copy,
// Paste, Delete and Select All edit the focused text field or text area of
// the window that shows the bar and do nothing elsewhere. A choice of Quit
// raises Quit, which the window that shows the bar binds to the
// application's quit, as it binds every other command.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    // The one menu bar, built on the first call. The window that shows it
    // owns it; once that window is gone the next call builds a new one.
    static MenuBar1* Shared();

    // The item named name, or nullptr.
    QAction* FindItem(QStringView name) const;
    // The menu opened by the item named name (a menu title or a submenu's
    // item), or nullptr.
    QMenu* FindMenu(QStringView name) const;

Q_SIGNALS:
    // The Quit item was chosen, from the menu or by its shortcut.
    void Quit();

private:
    MenuBar1();

    // File, Edit and Help, built in this order.
    void Untitled0();
    void Untitled1();
    void Untitled2();

    QMenu* AddMenu(QMenu* parent, QStringView name, QStringView text);
    void AddItem(QMenu* parent, QStringView name, QStringView text, QStringView shortcuts,
                 QAction::MenuRole role);
    void Register(QAction* item, QStringView name);

    QHash<QString, QAction*> m_items;
};
