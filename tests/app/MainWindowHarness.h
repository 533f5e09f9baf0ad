// SPDX-License-Identifier: GPL-3.0-or-later
// A shown main window, served by the application as the program's is, with
// rows put straight into its item list, and its controls found by their
// object names, as the user's clicks would find them.
#pragma once

#include "app/mainwindow/ListLinesModel.h"
#include "app/mainwindow/MainWindow.h"
#include "app/shell/App.h"
#include "app/widgets/ListboxView.h"
#include "app/widgets/TextArea.h"
#include "items/ItemListModel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QVariant>

#include <memory>
#include <stdexcept>

// The names on disk of the list's rows, in list order.
inline QStringList OriginalNamesOf(const ItemListModel& items)
{
    QStringList names;
    for (int r = 0; r < items.Count(); ++r)
        names.append(items.Row(r).originalName);
    return names;
}

// The List rule's lines, as the window's List table shows them.
inline ListLinesModel& ListLinesOf(const MainWindow& window)
{
    auto* table = window.Control<QAbstractItemView>(u"lbList");
    auto* lines = table ? qobject_cast<ListLinesModel*>(table->model()) : nullptr;
    if (!lines)
        throw std::logic_error("the List table shows no List lines");
    return *lines;
}

// The window's run state, set as a run or an undo leaves it, without one.
struct RunStateAccess
{
    static RunState& Of(MainWindow& window) { return window.m_runState; }
};

inline RunState& RunStateOf(MainWindow& window)
{
    return RunStateAccess::Of(window);
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<MainWindow>(Services());
        App::Serve(*m_window);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QCoreApplication::processEvents();
    }

    void TearDown() override { m_window.reset(); }

    // The services the window is made with: the system's, but for the
    // doubles a test's fixture names.
    virtual AppServices Services() { return {}; }

    MainWindow& Window() { return *m_window; }

    template <class T>
    T* Get(const QString& name)
    {
        auto* control = m_window->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    // Sets a control's value as the program does (a rule-set load, say): a
    // check box's state, a field's text or a popup's index.
    void Set(const QString& name, const QVariant& value)
    {
        QWidget* control = Get<QWidget>(name);
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(value.toBool());
        else if (auto* field = qobject_cast<QLineEdit*>(control))
            field->setText(value.toString());
        else if (auto* area = qobject_cast<TextArea*>(control))
            area->SetText(value.toString());
        else if (auto* popup = qobject_cast<QComboBox*>(control))
            popup->setCurrentIndex(value.toInt());
        else
            ADD_FAILURE() << "no value to set on " << name.toStdString();
    }

    bool IsOn(const QString& name) { return Get<QCheckBox>(name)->isChecked(); }

    void AddRows(const QStringList& names, const QString& folder = QStringLiteral("/tmp/items"))
    {
        for (const QString& name : names)
            ASSERT_TRUE(
                m_window->Items().AppendRow({.originalName = name, .rename = name, .folder = folder}));
    }

    QStringList OriginalNames() const { return OriginalNamesOf(m_window->Items()); }

    QStringList Renames() const
    {
        QStringList names;
        for (int r = 0; r < m_window->Items().Count(); ++r)
            names.append(m_window->Items().Row(r).rename);
        return names;
    }

    ListboxView* List() { return Get<ListboxView>(QStringLiteral("Listbox1")); }

    // Selects these rows alone, as clicks would: the list's Change follows.
    void Select(const QList<int>& rows)
    {
        List()->clearSelection();
        for (const int row : rows)
            List()->selectionModel()->select(m_window->Items().index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The content area, which holds the window's controls and scrolls in the
    // window when the window is smaller than it.
    QWidget* Content() { return Get<QWidget>(QStringLiteral("Content")); }

    // A control's place in content coordinates, as the layout tables give it.
    QRect ContentRect(const QWidget* control)
    {
        return {control->mapTo(Content(), QPoint(0, 0)), control->size()};
    }

    // Grows the content area by delta from its laid-out size.
    void GrowBy(QSize delta)
    {
        const QSize chrome = m_window->size() - m_window->centralWidget()->size();
        m_window->resize(QSize(572, 556) + delta + chrome);
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<MainWindow> m_window;
};
