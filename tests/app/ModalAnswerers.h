// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal windows that come up while a command runs, as a user
// would, so that the command returns to the test; each notes what came up.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

// The message a window shows; "" when it shows none.
inline QString MessageOf(const QWidget* window)
{
    const auto* message = window->findChild<QLabel*>(QStringLiteral("stMsg"));
    return message != nullptr ? message->text() : QString();
}

// Hands each modal window that comes up while it lives to handle, once, as
// soon as the window is shown.
class EachModalWindow
{
public:
    explicit EachModalWindow(std::function<void(QDialog*)> handle)
        : m_handle(std::move(handle))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start(5);
    }

private:
    void Look()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || dialog == m_handled)
            return;
        m_handled = dialog;
        m_handle(dialog);
    }

    std::function<void(QDialog*)> m_handle;
    QPointer<QDialog> m_handled;
    QTimer m_timer;
};

// Pushes, in order, the named button of each modal window that comes up and
// notes each window's class and message. A window beyond the answers given,
// or without the button named, fails the test and is dismissed so that the
// test goes on.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QStringList buttons = {})
        : m_buttons(std::move(buttons))
        , m_watch([this](QDialog* dialog) { Answer(dialog); })
    {
    }

    const QStringList& Seen() const { return m_seen; }
    const QStringList& Messages() const { return m_messages; }

private:
    void Answer(QDialog* dialog)
    {
        m_seen.append(QString::fromLatin1(dialog->metaObject()->className()));
        m_messages.append(MessageOf(dialog));
        if (m_buttons.isEmpty()) {
            ADD_FAILURE() << "unexpected window " << m_seen.last().toStdString() << ": "
                          << m_messages.last().toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        const QString name = m_buttons.takeFirst();
        auto* button = dialog->findChild<QAbstractButton*>(name);
        if (button == nullptr) {
            ADD_FAILURE() << "no button " << name.toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        button->click();
    }

    QStringList m_buttons;
    QStringList m_seen;
    QStringList m_messages;
    EachModalWindow m_watch;
};

// Closes every modal window that comes up while it lives and notes the class
// of each.
class ModalCloser
{
public:
    ModalCloser()
        : m_watch([this](QDialog* dialog) {
            m_seen.append(QString::fromLatin1(dialog->metaObject()->className()));
            dialog->done(QDialog::Rejected);
        })
    {
    }

    const QStringList& Seen() const { return m_seen; }

private:
    QStringList m_seen;
    EachModalWindow m_watch;
};

// Answers every window of class Box that is up while it lives with the button
// of the given name, and notes each one's message. A box without that button
// is closed.
template <class Box>
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QString button)
        : m_button(std::move(button))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(10);
    }

    const QStringList& Messages() const { return m_messages; }

private:
    void Answer()
    {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        m_messages.append(MessageOf(box));
        if (auto* button = box->template findChild<QAbstractButton*>(m_button))
            button->click();
        else
            box->done(QDialog::Rejected);
    }

    QString m_button;
    QTimer m_timer;
    QStringList m_messages;
};
