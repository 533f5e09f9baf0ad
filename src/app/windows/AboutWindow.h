// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/windows/SmallWindow.h"

class IDesktop;
class QLabel;
class PictureCanvas;

// The About window: name, version, copyright notice and two links, the
// support e-mail address and the web site, which act on the mouse press, or
// on the keyboard once Tab reaches them, and leave the window open; the
// desktop opens them. Only "OK" and the close box close it.
class AboutWindow : public SmallWindow
{
    Q_OBJECT

public:
    // The open window, or a new one whose links desktop opens.
    static AboutWindow* Shared(IDesktop& desktop);

private:
    AboutWindow(QWidget* parent, IDesktop& desktop);

    void stEmail_MouseDown();
    void stURL_MouseDown();
    void btnOk_Action();
    void Event_Open();

    QLabel* m_programName = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_url = nullptr;
    PictureCanvas* m_canvas = nullptr;
    IDesktop& m_desktop;
};
