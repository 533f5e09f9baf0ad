// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/windows/DialogParts.h"

#include <QDialog>
#include <QPointer>

// What the program's small windows share: the preferences, About and notice
// windows, the question and the message windows. Each is shown modally and
// takes the Escape key in one way, as its kind asks.
class SmallWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the window modally and returns once it has closed. Asked again
    // while the window is up (from an event handled meanwhile), it waits for
    // that same close.
    void ShowModal();

protected:
    // What the Escape key does in the window: nothing, or what Cancel does.
    enum class Escape { Ignored, Cancels };

    SmallWindow(QWidget* parent, Escape escape);
    void keyPressEvent(QKeyEvent* event) override;

private:
    Escape m_escape;
};

// The one window of class Window that is open, for the small windows that
// have one at a time: the open one, or else the one make(parent) makes over
// the program's window in front. Closing the window ends it, and the next
// showing starts from a new one.
template <class Window>
class SharedWindow
{
public:
    template <class Make>
    static Window* Get(Make make)
    {
        if (s_open.isNull()) {
            s_open = make(DialogParts::FrontWindow());
            s_open->setAttribute(Qt::WA_DeleteOnClose);
        }
        return s_open;
    }

private:
    static inline QPointer<Window> s_open;
};
