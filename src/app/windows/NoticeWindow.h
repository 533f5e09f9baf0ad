// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/windows/SmallWindow.h"

#include <QString>

class PictureCanvas;

// The notice that greets a new user: a fixed, read-only text pointing to the
// help manual. Only "OK" and the close box close it; Return and Escape do
// nothing.
class NoticeWindow : public SmallWindow
{
    Q_OBJECT

public:
    // The open window, or a new one.
    static NoticeWindow* Shared();

    // The text the window shows.
    static QString NoticeText();

private:
    explicit NoticeWindow(QWidget* parent);

    void PushButton2_Action();
    void Event_Open();

    PictureCanvas* m_canvas = nullptr;
};
