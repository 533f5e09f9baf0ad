// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/UnansweredWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

UnansweredWindows::UnansweredWindows(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && WaitsForTheUser(window))
            CloseSoon(window);
    }
}

bool UnansweredWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && WaitsForTheUser(widget))
            CloseSoon(widget);
    }
    return false;
}

bool UnansweredWindows::WaitsForTheUser(const QWidget* window)
{
    return window->isModal() || window->windowType() == Qt::Popup;
}

void UnansweredWindows::CloseSoon(QWidget* window)
{
    // Once the window's own wait has begun: a modal window is shown before
    // its wait starts, and closed before that it would leave the wait with
    // nothing to end it.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}
