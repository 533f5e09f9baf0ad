// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows when nothing of it is cut: every caption and label
// whole in its control, every tab of a tab row shown, every toolbar item
// shown beside the others, none behind the toolbar's extension button.
#pragma once

#include "app/mainwindow/Toolbar1.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>

// Measures widgets as they are laid out at the moment of the call and reports whatever is cut as
// GoogleTest failures. ExpectEverythingFits walks a window's descendants and picks a check by
// widget class; the checks for single lines ask the style or the widget how much room the text
// gets and leave the comparison to ExpectLineFits. ExpectToolbarWhole stands apart and is called
// on its own. Sizes must be settled before a call, since nothing here shows a window or waits for
// its layout.
inline QString Describe(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// A single line of text fits when its advance fits the room the control
// leaves for text, and its height fits the control.
inline void ExpectLineFits(const QWidget* control, const QString& text, int room)
{
    const QFontMetrics metrics = control->fontMetrics();
    // Equal widths pass: a text of 80 px fits 80 px of room, one of 81 px fails.
    EXPECT_LE(metrics.horizontalAdvance(text), room)
        << Describe(control).toStdString() << ": \"" << text.toStdString() << "\" in " << control->width()
        << " px";
    EXPECT_LE(metrics.height(), control->height())
        << Describe(control).toStdString() << ": \"" << text.toStdString() << "\" " << metrics.height()
        << " px high in " << control->height() << " px";
}

inline void ExpectCheckBoxFits(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    // initFrom fills in only what every widget has, such as rectangle, state and font metrics, so
    // the caption is set by hand.
    option.text = box->text();
    const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    ExpectLineFits(box, box->text(), room.width());
}

inline void ExpectPushButtonFits(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    ExpectLineFits(button, button->text(), room.width());
}

inline void ExpectLabelFits(const QLabel* label)
{
    // Without this return, an empty label laid out with no height would fail the height check.
    if (label->text().isEmpty())
        return;
    // A wrapped text is limited by height, not width: if it needs 45 px at the label's width, a
    // label 40 px high fails. The single-line check must not follow, as it would measure the whole
    // text as one line.
    if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << Describe(label).toStdString() << ": \"" << label->text().toStdString() << "\" wrapped in "
            << label->width() << " x " << label->height() << " px";
        return;
    }
    ExpectLineFits(label, label->text(), label->contentsRect().width());
}

inline void ExpectPopupFits(const QComboBox* popup)
{
    QStyleOptionComboBox option;
    option.initFrom(popup);
    option.editable = popup->isEditable();
    const QRect room = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, popup);
    // Each entry is measured, not just the current one, so a longer choice made later fits too.
    for (int i = 0; i < popup->count(); ++i)
        ExpectLineFits(popup, popup->itemText(i), room.width());
}

inline void ExpectTabsAllShown(const QTabBar* bar)
{
    for (const auto* scroller : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(scroller->isVisible()) << "the tab row scrolls";
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // Both edges are inclusive: in a bar 200 px wide, whose right edge is 199, a tab at 150
        // may be 50 px wide but not 51.
        EXPECT_LE(tab.right(), bar->rect().right()) << bar->tabText(i).toStdString();
        // A tab squeezed to stay inside the bar passes the check above, so its width is also held
        // against its full caption.
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
            << bar->tabText(i).toStdString();
    }
}

// Every control shown in window, whatever it is made of.
inline void ExpectEverythingFits(const QWidget* window)
{
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Relative to window, this passes over controls on hidden pages without needing window
        // itself to be on screen.
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* box = qobject_cast<const QCheckBox*>(widget))
            ExpectCheckBoxFits(box);
        else if (auto* button = qobject_cast<const QPushButton*>(widget))
            ExpectPushButtonFits(button);
        else if (auto* label = qobject_cast<const QLabel*>(widget))
            ExpectLabelFits(label);
        else if (auto* popup = qobject_cast<const QComboBox*>(widget))
            ExpectPopupFits(popup);
        else if (auto* bar = qobject_cast<const QTabBar*>(widget))
            ExpectTabsAllShown(bar);
    }
}

inline void ExpectToolbarWhole(const Toolbar1* toolbar)
{
    const auto* extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (extension != nullptr) {
        EXPECT_FALSE(extension->isVisible())
            << "items hide behind the extension button: " << toolbar->sizeHint().width() << " px wanted, "
            << toolbar->width() << " px given";
    }
    for (QAction* item : toolbar->actions()) {
        if (item->isSeparator())
            continue;
        const QWidget* button = toolbar->widgetForAction(item);
        // The lines below dereference button, so a missing one ends the function here, leaving
        // later items unchecked.
        ASSERT_NE(button, nullptr) << item->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << item->objectName().toStdString();
        EXPECT_TRUE(toolbar->rect().contains(button->geometry())) << item->objectName().toStdString();
    }
}
