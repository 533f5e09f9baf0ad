// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

#include "app/MainWindow.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

#include <functional>

namespace {

// What the menu's items do on the two kinds of text field.
struct EditTarget
{
    bool hasSelection = false;
    bool readOnly = false;
    std::function<void()> cut, copy, paste, remove, selectAll;
};

// A field of neither kind gives a target with empty functions, which ShowEditMenu takes as the
// sign to show no menu. The functions hold the plain field pointer, so they must not outlive the
// field.
EditTarget TargetOf(QWidget* field)
{
    EditTarget target;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        target.hasSelection = line->hasSelectedText();
        target.readOnly = line->isReadOnly();
        target.cut = [line] { line->cut(); };
        target.copy = [line] { line->copy(); };
        target.paste = [line] { line->paste(); };
        target.remove = [line] { line->del(); };
        target.selectAll = [line] { line->selectAll(); };
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(field)) {
        target.hasSelection = area->textCursor().hasSelection();
        target.readOnly = area->isReadOnly();
        target.cut = [area] { area->cut(); };
        target.copy = [area] { area->copy(); };
        target.paste = [area] { area->paste(); };
        // textCursor() returns a copy, but removing through it edits the document itself, so the
        // field changes.
        target.remove = [area] { area->textCursor().removeSelectedText(); };
        target.selectAll = [area] { area->selectAll(); };
    }
    return target;
}

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

// Defined here because destroying the unique_ptr needs the complete MainWindow, which the header
// only declares.
App::~App() = default;

void App::Start()
{
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->setWindowTitle(QStringLiteral("Tessivar Rename"));
    m_mainWindow->show();
}

// The state of the field and the clipboard is read once, before the menu opens, and decides which
// items are enabled. popup() returns at once, so the menu lives on the heap, deletes itself on
// closing and, as the field's child, goes with the field if that goes first.
void App::ShowEditMenu(QWidget* field, const QPoint& pos)
{
    const EditTarget target = TargetOf(field);
    if (!target.cut)
        return;
    // The popup reason keeps a line edit's selection; a tab reason would select all its text.
    field->setFocus(Qt::PopupFocusReason);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = !target.readOnly && clip != nullptr && clip->hasText();

    auto* menu = new QMenu(field);
    menu->setObjectName(QStringLiteral("EditMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const QString& text, bool enabled, const std::function<void()>& act) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, act);
    };
    // A read-only field with a selection offers just Copy and Select All.
    add(QStringLiteral("Cu&t"), target.hasSelection && !target.readOnly, target.cut);
    add(QStringLiteral("&Copy"), target.hasSelection, target.copy);
    add(QStringLiteral("&Paste"), canPaste, target.paste);
    add(QStringLiteral("&Delete"), target.hasSelection && !target.readOnly, target.remove);
    menu->addSeparator();
    add(QStringLiteral("Select &All"), true, target.selectAll);
    // A scroll area reports the click in its viewport's coordinates.
    const auto* scrollArea = qobject_cast<QAbstractScrollArea*>(field);
    const QWidget* origin = scrollArea != nullptr ? scrollArea->viewport() : field;
    menu->popup(origin->mapToGlobal(pos));
}
