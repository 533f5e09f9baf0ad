// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MessageBoxes.h"

#include "app/BusyCursor.h"
#include "app/DialogParts.h"
#include "app/Icons.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("Tessivar Rename");

// Both kinds of window are 387 wide, so the label, from 80 to 367, keeps a margin of 20 on the
// right. The height is the caller's, to end 12 above the buttons: 14 + 48 = 62 with buttons at 74,
// or 14 + 80 = 94 with the button at 106.
QLabel* MakeMessageLabel(QWidget* window, int height)
{
    QLabel* label = DialogParts::MakeLabel(window, QStringLiteral("stMsg"), QStringLiteral("Message"),
                                           QRect(80, 14, 287, height));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Escape pushes no button of a message window; QDialog would reject the
// window on it, which would end a question without an answer.
bool IsEscape(const QKeyEvent* event)
{
    // The second test also catches Escape pressed together with a modifier, which the standard key
    // sequence does not match.
    return event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape;
}

} // namespace

AskWindow::AskWindow(QWidget* parent)
    : QDialog(parent)
{
    DialogParts::FixFrame(this, QSize(387, 114), false, false);
    DialogParts::MakeSheet(this);

    QPushButton* yes = DialogParts::MakeButton(this, QStringLiteral("btnYes"), QStringLiteral("Yes"),
                                               QRect(195, 74, 80, 20));
    m_message = MakeMessageLabel(this, 48);
    m_canvas = DialogParts::MakeCanvas(this, QPoint(20, 14));
    QPushButton* no = DialogParts::MakeButton(this, QStringLiteral("btnNo"), QStringLiteral("No"),
                                              QRect(287, 74, 80, 20));
    connect(yes, &QPushButton::clicked, this, &AskWindow::btnYes_Action);
    connect(no, &QPushButton::clicked, this, &AskWindow::btnNo_Action);

    Event_Open();
}

void AskWindow::SetMessage(const QString& message)
{
    m_message->setText(message);
}

void AskWindow::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AskWindow::btnYes_Action()
{
    // Set before done(), which ends exec(), so that AskUser finds the answer when exec() returns.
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
    m_canvas->SetBackdrop(Icons::questionmark48());
    setWindowTitle(kTitle);
    // Stands for no answer yet. AskUser counts only 1 as yes, so a question that ends without a
    // button reads as no, just like 2.
    ButtonPushed = -1;
}

NotifyBase::NotifyBase(QWidget* parent)
    : QDialog(parent)
{
    DialogParts::FixFrame(this, QSize(387, 146), false, false);
    // A closed window is not kept for the next message: its deletion clears the pointer in
    // Shared(), and the next call makes a new window under the front window of that moment.
    setAttribute(Qt::WA_DeleteOnClose);

    QPushButton* ok = DialogParts::MakeButton(this, QStringLiteral("btnOk"), QStringLiteral("OK"),
                                              QRect(287, 106, 80, 20));
    ok->setDefault(true);
    m_message = MakeMessageLabel(this, 80);
    m_canvas = DialogParts::MakeCanvas(this, QPoint(20, 14));
    connect(ok, &QPushButton::clicked, this, &NotifyBase::btnOk_Action);

    Event_Open();
}

void NotifyBase::SetIcon(const QIcon& icon)
{
    m_canvas->SetBackdrop(icon);
}

void NotifyBase::SetMessage(const QString& message)
{
    m_message->setText(message);
}

// Returns once the message is dismissed. The shared window may already be up when a second message
// comes; it then shows the new text, and this call waits in a loop of its own instead of calling
// exec() again. One click on OK ends both waits, the inner one first. The window may be deleted by
// the time this returns, so callers must not touch it afterwards.
void NotifyBase::ShowModal()
{
    if (!isVisible()) {
        // exec() deletes the window at its end (it closes on delete).
        exec();
        return;
    }
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // Ends the wait also when the window is destroyed without finishing, for example together with
    // its parent; otherwise the loop would run on.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void NotifyBase::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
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
    static QPointer<NotifyWindow> shared;
    if (!shared)
        shared = new NotifyWindow(DialogParts::FrontWindow());
    return shared;
}

NotifyBoxWindow::NotifyBoxWindow(QWidget* parent)
    : NotifyBase(parent)
{
    setWindowModality(Qt::ApplicationModal);
    DialogParts::CentreOnPrimaryScreen(this);
}

NotifyBoxWindow* NotifyBoxWindow::Shared()
{
    // Separate from the pointer in NotifyWindow::Shared(), so a box and a notify window can be up
    // together without replacing each other's text.
    static QPointer<NotifyBoxWindow> shared;
    if (!shared)
        shared = new NotifyBoxWindow(DialogParts::FrontWindow());
    return shared;
}

namespace Globals {
namespace {

// Icon and message are set first because ShowModal blocks until the window is dismissed.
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
    // Made on the heap and watched by a QPointer, because a parent deletes its child windows and
    // must not do that to a local object.
    QPointer<AskWindow> window = new AskWindow(DialogParts::FrontWindow());
    window->SetMessage(message);
    window->exec();
    // The window is gone when its parent went away during the question.
    const bool yes = window && window->ButtonPushed == 1;
    // The answer is read before this line. If the parent has already deleted the window, the
    // pointer is null and the delete does nothing.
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
