// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer looks like over the program's windows, and its shapes
// while the item list takes rows.
#pragma once

#include "items/ItemListModel.h"

#include <QApplication>
#include <QCursor>
#include <QList>
#include <QObject>

// The shape the program puts over all its windows; the ordinary arrow when it
// puts none.
inline Qt::CursorShape PointerShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// Notes the pointer's shape once for every row that joins items, as it joins.
class PointerWhileAdding
{
public:
    explicit PointerWhileAdding(const ItemListModel& items)
    {
        m_connection = QObject::connect(
            &items, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
                m_shapes.append(QList<Qt::CursorShape>(last - first + 1, PointerShape()));
            });
    }
    ~PointerWhileAdding() { QObject::disconnect(m_connection); }
    PointerWhileAdding(const PointerWhileAdding&) = delete;
    PointerWhileAdding& operator=(const PointerWhileAdding&) = delete;

    const QList<Qt::CursorShape>& Shapes() const { return m_shapes; }

private:
    QMetaObject::Connection m_connection;
    QList<Qt::CursorShape> m_shapes;
};
