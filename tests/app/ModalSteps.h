// SPDX-License-Identifier: GPL-3.0-or-later
// A step run on a modal window once it is up, and what the step reads from the
// window and does to it: its icon, a key, a button.
#pragma once

#include "app/windows/DialogParts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs step on the modal window once the event loop has shown it. A window
// that the step leaves open fails the test and is closed after a while, so a
// window that ignores its answer cannot hang the test program.
inline void OnModal(std::function<void(QDialog*)> step)
{
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal window is up";
        QPointer<QDialog> guard(dialog);
        step(dialog);
        QTimer::singleShot(5000, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                guard->done(QDialog::Rejected);
            }
        });
    });
}

// A key typed where the window has its focus.
inline void Press(QDialog* dialog, Qt::Key key)
{
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

inline void Click(QDialog* dialog, const char* button)
{
    auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// Which picture a small window's picture area shows.
inline qint64 IconKey(const QWidget* window)
{
    return window->findChild<PictureCanvas*>(QStringLiteral("Canvas1"))->Backdrop().cacheKey();
}
