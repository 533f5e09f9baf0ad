// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabBar>
#include <QTabWidget>

// The tab bar of a TabPanelView. A screen reader finds it under its own
// accessible name, whatever page is shown, and each of its tabs tells
// whether it is the selected one; when the selection moves, clients are
// told of the tab left and of the tab selected.
class TabPanelBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TabPanelBar(QWidget* parent = nullptr);

private:
    void TellSelection(int index);

    int m_selected = -1;
};

// A panel of pages, one shown at a time, chosen by the tabs of a
// TabPanelBar.
class TabPanelView : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabPanelView(QWidget* parent = nullptr);
};
