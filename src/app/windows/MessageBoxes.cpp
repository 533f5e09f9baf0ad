// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/MessageBoxes.h"

#include "app/pictures/Icons.h"
#include "app/widgets/BusyCursor.h"
#include "app/windows/DialogParts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Builds the question and message windows and the global calls that show them. Each call puts its
// text into a window, blocks in ShowModal and returns once the window has closed. AskUser makes
// its own window and reads ButtonPushed from it; the four message calls go through Notify with a
// shared window, a sheet for ErrorMsg and InfoMsg, an application-modal box for ErrorBox and
// InfoBox. A constructor must call MakeMessage before an icon or text is set, since it creates the
// label and canvas those setters use.
const QString kTitle = QStringLiteral("Tessivar Rename");

} // namespace

MessageWindow::MessageWindow(QWidget* parent, QSize size)
    : SmallWindow(parent, Escape::Ignored)
{
    DialogParts::FixFrame(this, size, false, false);
}

void MessageWindow::MakeMessage(int messageHeight)
{
    // The label ends at 80 + 287 = 367, in line with the rightmost button (287 + 80), which leaves
    // 20 of the 387-wide window.
    m_message = DialogParts::MakeLabel(this, QStringLiteral("stMsg"), QStringLiteral("Message"),
                                       QRect(80, 14, 287, messageHeight));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas = DialogParts::MakeCanvas(this, QPoint(20, 14));
}

void MessageWindow::SetIcon(const QIcon& icon)
{
    m_canvas->SetBackdrop(icon);
}

void MessageWindow::SetMessage(const QString& message)
{
    m_message->setText(message);
}

AskWindow::AskWindow(QWidget* parent)
    : MessageWindow(parent, QSize(387, 114))
{
    DialogParts::MakeSheet(this);

    QPushButton* yes = DialogParts::MakeButton(this, QStringLiteral("btnYes"), QStringLiteral("Yes"),
                                               QRect(195, 74, 80, 20));
    MakeMessage(48);
    QPushButton* no = DialogParts::MakeButton(this, QStringLiteral("btnNo"), QStringLiteral("No"),
                                              QRect(287, 74, 80, 20));
    connect(yes, &QPushButton::clicked, this, &AskWindow::btnYes_Action);
    connect(no, &QPushButton::clicked, this, &AskWindow::btnNo_Action);

    Event_Open();
}

void AskWindow::btnYes_Action()
{
    ButtonPushed = 1;
    done(ButtonPushed);
}

void AskWindow::btnNo_Action()
{
    ButtonPushed = 2;
    done(ButtonPushed);
}

void AskWindow::Event_Open()
{
    SetIcon(Icons::questionmark48());
    setWindowTitle(kTitle);
    // Stays -1 when the window closes without a button, which AskUser reads as not "Yes".
    ButtonPushed = -1;
}

NotifyBase::NotifyBase(QWidget* parent)
    : MessageWindow(parent, QSize(387, 146))
{
    QPushButton* ok = DialogParts::MakeButton(this, QStringLiteral("btnOk"), QStringLiteral("OK"),
                                              QRect(287, 106, 80, 20));
    ok->setDefault(true);
    MakeMessage(80);
    connect(ok, &QPushButton::clicked, this, &NotifyBase::btnOk_Action);

    Event_Open();
}

void NotifyBase::btnOk_Action()
{
    accept();
}

void NotifyBase::Event_Open()
{
    setWindowTitle(kTitle);
}

NotifyWindow::NotifyWindow(QWidget* parent)
    : NotifyBase(parent)
{
    DialogParts::MakeSheet(this);
}

NotifyWindow* NotifyWindow::Shared()
{
    return SharedWindow<NotifyWindow>::Get([](QWidget* parent) { return new NotifyWindow(parent); });
}

NotifyBoxWindow::NotifyBoxWindow(QWidget* parent)
    : NotifyBase(parent)
{
    setWindowModality(Qt::ApplicationModal);
    DialogParts::CentreOnPrimaryScreen(this);
}

NotifyBoxWindow* NotifyBoxWindow::Shared()
{
    return SharedWindow<NotifyBoxWindow>::Get([](QWidget* parent) { return new NotifyBoxWindow(parent); });
}

namespace Globals {
namespace {

// When the shared window is already up, the new icon and text replace the ones it shows, and this
// call waits for that same close.
void Notify(NotifyBase* window, const QIcon& icon, const QString& message)
{
    const NormalCursor pointer;
    window->SetIcon(icon);
    window->SetMessage(message);
    window->ShowModal();
}

} // namespace

bool AskUser(const QString& message)
{
    const NormalCursor pointer;
    QPointer<AskWindow> window = new AskWindow(DialogParts::FrontWindow());
    window->SetMessage(message);
    window->ShowModal();
    // The window is gone when its parent went away during the question.
    const bool yes = window && window->ButtonPushed == 1;
    // This window does not delete itself on closing, so that ButtonPushed can still be read after
    // the wait; it has to be deleted here.
    delete window;
    return yes;
}

void ErrorMsg(const QString& message)
{
    Notify(NotifyWindow::Shared(), Icons::error48(), message);
}

void InfoMsg(const QString& message)
{
    Notify(NotifyWindow::Shared(), Icons::info48(), message);
}

void ErrorBox(const QString& message)
{
    Notify(NotifyBoxWindow::Shared(), Icons::error48(), message);
}

void InfoBox(const QString& message)
{
    Notify(NotifyBoxWindow::Shared(), Icons::info48(), message);
}

} // namespace Globals
