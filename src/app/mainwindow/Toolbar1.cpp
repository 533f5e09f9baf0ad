// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/Toolbar1.h"

#include "app/pictures/Icons.h"
#include "app/shell/LayoutScale.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

namespace {

enum class Style { PushButton, Separator, DropDownButton };

struct ItemFact
{
    QAction* Toolbar1::*member;
    QStringView name;
    Style style;
    QStringView caption;
    QStringView helpTag;
    QIcon (*icon)();
    bool enabled;
};

using enum Style;

// clang-format off
const ItemFact kItems[] = {
    {&Toolbar1::btnAdd, u"btnAdd", PushButton, u"Add", u"Add files/folders to the list", &Icons::add24, true},
    {&Toolbar1::btnRemove, u"btnRemove", PushButton, u"Remove", u"Remove the selected items from the list", &Icons::remove24, true},
    {&Toolbar1::ToolItem3, u"ToolItem3", Separator, u"Untitled", u"", nullptr, true},
    {&Toolbar1::btnRename, u"btnRename", DropDownButton, u"Rename", u"Start renaming", &Icons::edit24, true},
    {&Toolbar1::btnStop, u"btnStop", PushButton, u"Abort", u"Abort renaming", &Icons::stop24, false},
    {&Toolbar1::btnPreview, u"btnPreview", PushButton, u"Preview", u"Preview the changes in the rename column", &Icons::refresh24, true},
    {&Toolbar1::btnReset, u"btnReset", PushButton, u"Reset", u"Clear the rename column", &Icons::reset24, true},
    {&Toolbar1::btnUndo, u"btnUndo", PushButton, u"Undo", u"Undo the last rename operation", &Icons::undo24, false},
    {&Toolbar1::ToolItem2, u"ToolItem2", Separator, u"Untitled", u"", nullptr, true},
    {&Toolbar1::btnGoTo, u"btnGoTo", PushButton, u"Folder", u"Open location in the file manager", &Icons::folder24, true},
    {&Toolbar1::btnOpen, u"btnOpen", PushButton, u"Launch", u"Launch the selected application, open document etc)", &Icons::launch24, true},
    {&Toolbar1::ToolItem1, u"ToolItem1", Separator, u"Untitled", u"", nullptr, true},
    {&Toolbar1::btnCopy, u"btnCopy", DropDownButton, u"Copy", u"Show copy to clipboard menu...", &Icons::clipboard24, true},
    {&Toolbar1::btnClearOptions, u"btnClearOptions", PushButton, u"Clear Opts", u"Clear all the set options", &Icons::Clear24, true},
    {&Toolbar1::btnPrefs, u"btnPrefs", PushButton, u"Preferences", u"", &Icons::Prefs24, true},
    {&Toolbar1::btnQuit, u"btnQuit", PushButton, u"Quit", u"", &Icons::Quit24, true},
};
// clang-format on

constexpr char kHelpTag[] = "HelpTag";

// The desktop's style with the room around the items taken in, so that all
// sixteen fit the window at its laid-out width: no gap between the items, and
// each button as wide as its picture or its caption (with a drop-down item's
// arrow) and a few pixels.
class CompactToolbarStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ToolBarItemSpacing || metric == PM_ToolBarItemMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (type != CT_ToolButton || button == nullptr)
            return size;
        int width = std::max(button->iconSize.width(), button->fontMetrics.horizontalAdvance(button->text));
        if (button->features & QStyleOptionToolButton::HasMenu)
            width += pixelMetric(PM_MenuButtonIndicator, option, widget);
        size.setWidth(std::min(size.width(), width + kButtonPadding));
        return size;
    }

private:
    static constexpr int kButtonPadding = 6;
};

} // namespace

Toolbar1::Toolbar1(QWidget* parent)
    : QToolBar(parent)
{
    // A fixed strip of the window: it neither moves, floats nor hides.
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    // Captions in the small system size of a window toolbar (11 points to
    // the standard 13), so that every item fits the window's width.
    setFont(LayoutScale::TextSize(font(), 11));
    auto* compact = new CompactToolbarStyle;
    compact->setParent(this);
    setStyle(compact);

    for (const ItemFact& fact : kItems) {
        auto* item = new QAction(this);
        this->*fact.member = item;
        item->setObjectName(fact.name.toString());
        item->setSeparator(fact.style == Separator);
        item->setEnabled(fact.enabled);
        item->setText(fact.caption.toString());
        item->setProperty(kHelpTag, fact.helpTag.toString());
        item->setToolTip(fact.helpTag.toString());
        if (fact.icon != nullptr)
            item->setIcon(fact.icon());
        addAction(item);
        if (fact.style == Separator)
            continue;
        // The toolbar's buttons join the keyboard focus chain, so that every
        // command, Preview included, can be reached without a mouse.
        QWidget* button = widgetForAction(item);
        button->setObjectName(fact.name.toString());
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyle(compact);
        button->installEventFilter(this);
        if (fact.helpTag.isEmpty())
            button->setToolTip(QString());
    }
}

QString Toolbar1::HelpTag(const QAction* item)
{
    return item->property(kHelpTag).toString();
}

void Toolbar1::SetDropDownMenu(QAction* item, QMenu* menu)
{
    // The button carries the menu itself, not only through its item, so
    // that a screen reader finds a menu button with the menu under it. It
    // takes the menu first: once the item holds the menu, the item stands
    // for it, and the button would drop its own item as the menu's.
    auto* button = qobject_cast<QToolButton*>(widgetForAction(item));
    if (button != nullptr)
        button->setMenu(menu);
    item->setMenu(menu);
    if (button != nullptr)
        button->setPopupMode(QToolButton::InstantPopup);
}

namespace {

// Highlights the first entry of menu once the menu is up, as a menu opened
// from the keyboard does: the keyboard user, and a screen reader, start on
// an entry rather than on none.
void FocusFirstEntryOnceUp(QMenu* menu)
{
    QMetaObject::invokeMethod(
        menu,
        [menu] {
            if (!menu->isVisible() || menu->activeAction() != nullptr)
                return;
            const QList<QAction*> entries = menu->actions();
            const auto first = std::find_if(entries.cbegin(), entries.cend(), [](const QAction* entry) {
                return !entry->isSeparator() && entry->isVisible() && entry->isEnabled();
            });
            if (first != entries.cend())
                menu->setActiveAction(*first);
        },
        Qt::QueuedConnection);
}

} // namespace

bool Toolbar1::eventFilter(QObject* watched, QEvent* event)
{
    // Space opens a drop-down item's menu; it comes up once the key has been
    // handled.
    if (event->type() == QEvent::KeyPress) {
        auto* button = qobject_cast<QToolButton*>(watched);
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Space || key->key() == Qt::Key_Select;
        if (button != nullptr && button->menu() != nullptr && button->isEnabled() && opens
            && !key->isAutoRepeat())
            FocusFirstEntryOnceUp(button->menu());
    }
    // A button takes its item's tooltip anew at every change of the item,
    // and an item without one gives its caption: a button without a help tag
    // keeps none, for the pointer and for a screen reader.
    if (event->type() == QEvent::ToolTipChange) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button != nullptr && button->defaultAction() != nullptr
            && HelpTag(button->defaultAction()).isEmpty() && !button->toolTip().isEmpty())
            button->setToolTip(QString());
    }
    return QToolBar::eventFilter(watched, event);
}
