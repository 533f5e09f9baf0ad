// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/windows/SmallWindow.h"

class QCheckBox;

// The preferences window: whether the item list is kept between runs
// ("Save") and whether runs keep a fail log ("Logging"). The boxes are read
// from the preferences file when the window is made and written only by OK.
// Escape, Cancel and the close box leave the file untouched.
class PrefsWindow : public SmallWindow
{
    Q_OBJECT

public:
    // The open window, or a new one: every showing starts afresh from the
    // preferences file.
    static PrefsWindow* Shared();

private:
    explicit PrefsWindow(QWidget* parent);

    void btnCancel_Action();
    void btnOK_Action();
    void PushButton1_Action();
    void Event_Open();

    QCheckBox* m_save = nullptr;
    QCheckBox* m_log = nullptr;
};
