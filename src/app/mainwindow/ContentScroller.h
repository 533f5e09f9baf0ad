// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

// The main window's content in a view that scrolls when the window is smaller
// than the content, on a small or scaled screen. A control of the content
// that takes the keyboard focus, by the Tab key, a click, a mnemonic or the
// program, is scrolled into view whole: a field with all its width, not only
// its text cursor; one larger than the view from its start. The view itself
// takes no focus: its controls do.
class ContentScroller : public QScrollArea
{
    Q_OBJECT

public:
    ContentScroller(QWidget* content, QWidget* parent);

    // Scrolls so that the view shows control, a widget of the content.
    void ShowWhole(const QWidget* control);

    // The room a scroll bar takes across the view.
    int ScrollBarBreadth() const;

protected:
    // Moves the focus without the scroll area's own scrolling, which would
    // centre a control larger than the view.
    bool focusNextPrevChild(bool next) override;
};
