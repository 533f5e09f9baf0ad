// SPDX-License-Identifier: GPL-3.0-or-later
// Answers every message box that comes up while it lives: writes down the
// box's message and pushes its "OK", so that a command which shows a box
// returns and the test sees what it said.
#pragma once

#include "app/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }

    const QStringList& Messages() const { return m_messages; }

private:
    void Answer()
    {
        auto* box = qobject_cast<NotifyBase*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        auto* message = box->findChild<QLabel*>(QStringLiteral("stMsg"));
        m_messages.append(message != nullptr ? message->text() : QString());
        if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("btnOk")))
            ok->click();
    }

    QTimer m_timer;
    QStringList m_messages;
};
