// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/windows/SmallWindow.h"

#include <QIcon>
#include <QString>

class QLabel;
class PictureCanvas;

// What the question window and the message windows share: a fixed frame
// without a close box, titled with the application's title, an icon and the
// message. The Escape key answers nothing.
class MessageWindow : public SmallWindow
{
    Q_OBJECT

public:
    void SetIcon(const QIcon& icon);
    void SetMessage(const QString& message);

protected:
    MessageWindow(QWidget* parent, QSize size);
    // Makes the message label, messageHeight high, and then the icon; a
    // window makes them after its first button.
    void MakeMessage(int messageHeight);

private:
    QLabel* m_message = nullptr;
    PictureCanvas* m_canvas = nullptr;
};

// The question window: "Yes" and "No", neither answering the Return or the
// Escape key. A new window serves each question.
class AskWindow : public MessageWindow
{
    Q_OBJECT

public:
    explicit AskWindow(QWidget* parent = nullptr);

    // The answer: -1 until a button is pushed, then 1 for "Yes", 2 for "No".
    qint32 ButtonPushed = -1;

private:
    void btnYes_Action();
    void btnNo_Action();
    void Event_Open();
};

// What the message sheet and the message box share: "OK", which the Return
// key pushes.
class NotifyBase : public MessageWindow
{
    Q_OBJECT

protected:
    explicit NotifyBase(QWidget* parent);

private:
    void btnOk_Action();
    void Event_Open();
};

// The message sheet, hanging from the window in front. One shared window,
// made on first use and gone once "OK" has closed it.
class NotifyWindow : public NotifyBase
{
    Q_OBJECT

public:
    static NotifyWindow* Shared();

private:
    explicit NotifyWindow(QWidget* parent);
};

// The movable message box, application-modal and centred on the primary
// screen, kept above the program's window in front. One shared window, made
// on first use and gone once closed.
class NotifyBoxWindow : public NotifyBase
{
    Q_OBJECT

public:
    static NotifyBoxWindow* Shared();

private:
    explicit NotifyBoxWindow(QWidget* parent);
};

// The program's message boxes; each shows the text unchanged and returns
// when the user has answered.
namespace Globals {

// True only when the user pushed "Yes".
bool AskUser(const QString& message);

// Sheets on the window in front.
void ErrorMsg(const QString& message);
void InfoMsg(const QString& message);

// Movable boxes, application-modal.
void ErrorBox(const QString& message);
void InfoBox(const QString& message);

} // namespace Globals
