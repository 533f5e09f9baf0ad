// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/SmallWindow.h"

#include <QEventLoop>
#include <QKeyEvent>

SmallWindow::SmallWindow(QWidget* parent, Escape escape)
    : QDialog(parent)
    , m_escape(escape)
{
}

void SmallWindow::ShowModal()
{
    if (!isVisible()) {
        exec();
        return;
    }
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void SmallWindow::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own handling would reject the window on Escape in every
    // small window; in most of them no button answers it, and a question
    // must not end without an answer.
    if (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_escape == Escape::Cancels)
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
