// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ModelRunRows.h"

#include "items/ItemIcons.h"
#include "items/ItemListModel.h"

#include <algorithm>

ModelRunRows::ModelRunRows(ItemListModel& model, QItemSelectionModel* selection,
                           ItemIcons* icons, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_selection(selection)
    , m_icons(icons)
{
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, &ModelRunRows::Forget);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ModelRunRows::Forget);
    if (selection != nullptr) {
        connect(selection, &QItemSelectionModel::selectionChanged, this, &ModelRunRows::Forget);
        connect(selection, &QItemSelectionModel::modelChanged, this, &ModelRunRows::Forget);
        connect(selection, &QObject::destroyed, this, &ModelRunRows::Forget);
    }
}

int ModelRunRows::Count() const
{
    return m_model.Count();
}

QString ModelRunRows::Folder(int row) const
{
    return m_model.Row(row).folder;
}

QString ModelRunRows::OriginalName(int row) const
{
    return m_model.Row(row).originalName;
}

QString ModelRunRows::Rename(int row) const
{
    return m_model.Row(row).rename;
}

bool ModelRunRows::Selected(int row) const
{
    if (row < 0 || row >= m_model.Count())
        return false;
    if (m_stale) {
        m_selected.assign(size_t(m_model.Count()), false);
        if (m_selection != nullptr && m_selection->model() == &m_model) {
            for (const QItemSelectionRange& range : m_selection->selection()) {
                if (range.parent().isValid())
                    continue;
                const int last = std::min(range.bottom(), m_model.Count() - 1);
                for (int r = std::max(range.top(), 0); r <= last; ++r)
                    m_selected[size_t(r)] = true;
            }
        }
        m_stale = false;
    }
    return m_selected[size_t(row)];
}

void ModelRunRows::SetOriginalName(int row, const QString& name)
{
    m_model.SetOriginalName(row, name);
}

void ModelRunRows::RefreshIcon(int row)
{
    if (m_icons == nullptr || row < 0 || row >= m_model.Count())
        return;
    const int icon = m_icons->IconFor(m_model.PathOf(row));
    if (icon >= 0)
        m_model.SetIcon(row, icon);
}

void ModelRunRows::Forget()
{
    m_stale = true;
}
