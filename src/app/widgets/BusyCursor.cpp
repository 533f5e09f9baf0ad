// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/BusyCursor.h"

#include <QApplication>

// Pushes cursors onto the application's override stack and pops them on destruction; NormalCursor
// remembers whether it pushed one, so that it never pops another guard's.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor()
    : m_set(QApplication::overrideCursor() != nullptr)
{
    if (m_set)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

NormalCursor::~NormalCursor()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}
