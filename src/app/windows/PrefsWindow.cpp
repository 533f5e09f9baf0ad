// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/PrefsWindow.h"

#include "app/pictures/Icons.h"
#include "app/shell/LayoutScale.h"
#include "app/shell/Prefs.h"
#include "app/windows/DialogParts.h"
#include "app/windows/MessageBoxes.h"
#include "app/windows/NoticeWindow.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Shows two preferences as check boxes and writes them back only on OK. The constructor makes the
// widgets and ends in Event_Open, which copies the stored values into the boxes; btnOK_Action
// stores both and accepts, while btnCancel_Action rejects without a write. The novice message
// button shows NoticeWindow and blocks until that closes, leaving the boxes as they are.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(DialogParts::Scaled(geometry));
    return box;
}

} // namespace

PrefsWindow::PrefsWindow(QWidget* parent)
    : SmallWindow(parent, Escape::Cancels)
{
    DialogParts::FixFrame(this, QSize(433, 121), true, false);
    DialogParts::MakeSheet(this);
    DialogParts::CentreOnPrimaryScreen(this);
    setWindowTitle(QStringLiteral("Preferences"));

    QPushButton* cancel = DialogParts::MakeButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"),
                                                  QRect(333, 81, 80, 20));
    // OK ends at 241 + 80 = 321, 12 short of Cancel at 333, which in turn ends 20 short of the
    // 433-wide window.
    QPushButton* ok = DialogParts::MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("OK"),
                                              QRect(241, 81, 80, 20));
    m_save = MakeCheckBox(this, QStringLiteral("cbSave"),
                          QStringLiteral("Save the item list when application quits"),
                          QRect(20, 14, 288, 20));
    PictureCanvas* canvas = DialogParts::MakeCanvas(this, QPoint(365, 14));
    canvas->SetBackdrop(Icons::Prefs48());
    m_log = MakeCheckBox(this, QStringLiteral("cbLog"),
                         QStringLiteral("Log and display errors after renaming operation"),
                         QRect(20, 42, 333, 20));
    QPushButton* notice = DialogParts::MakeButton(this, QStringLiteral("PushButton1"),
                                                  QStringLiteral("Show novice message..."),
                                                  QRect(20, 81, 157, 20));
    notice->setFont(LayoutScale::TextSize(notice->font(), 11));

    connect(cancel, &QPushButton::clicked, this, &PrefsWindow::btnCancel_Action);
    connect(ok, &QPushButton::clicked, this, &PrefsWindow::btnOK_Action);
    connect(notice, &QPushButton::clicked, this, &PrefsWindow::PushButton1_Action);

    // Needs both boxes to exist. It runs once per window, so asking Shared() for a window that is
    // already open keeps the boxes as the user left them.
    Event_Open();
}

PrefsWindow* PrefsWindow::Shared()
{
    return SharedWindow<PrefsWindow>::Get([](QWidget* parent) { return new PrefsWindow(parent); });
}

void PrefsWindow::btnCancel_Action()
{
    reject();
}

// A preferences file that could not be saved is told over the window, which
// then closes as asked.
void PrefsWindow::btnOK_Action()
{
    // Both settings are tried even when the first cannot be saved, and the failures are gathered
    // so that the user gets one message at most.
    SaveFailures failures;
    failures.Add(Prefs::Save.Set(m_save->isChecked()));
    failures.Add(Prefs::Logging.Set(m_log->isChecked()));
    if (!failures.IsEmpty())
        Globals::ErrorMsg(failures.Message());
    accept();
}

void PrefsWindow::PushButton1_Action()
{
    NoticeWindow::Shared()->ShowModal();
}

void PrefsWindow::Event_Open()
{
    m_save->setChecked(Prefs::Save.Get());
    m_log->setChecked(Prefs::Logging.Get());
}
