// SPDX-License-Identifier: GPL-3.0-or-later
// The preview, the enabling of the rule fields, the rule controls' handlers,
// and the List and Build tab buttons.
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/widgets/ListboxView.h"
#include "app/widgets/TextArea.h"
#include "items/ItemListModel.h"
#include "items/ModelRunRows.h"
#include "support/Text.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace {

ControlValue ReadControl(const QWidget* control, ControlKind kind)
{
    switch (kind) {
    case ControlKind::CheckBox: return static_cast<const QCheckBox*>(control)->isChecked();
    case ControlKind::TextField: return static_cast<const QLineEdit*>(control)->text();
    case ControlKind::TextArea: return static_cast<const TextArea*>(control)->Text();
    case ControlKind::Popup: return static_cast<const QComboBox*>(control)->currentIndex();
    }
    return {};
}

// One step of the rule enabling: either fields that follow a check box, or
// an exclusion that switches boxes off while another rule is on and shows
// the warning that says so.
struct EnablingStep
{
    enum Kind { Follow, Exclude } kind;
    QStringView boxes[2];   // Follow: the one box; Exclude: the winning rules
    QStringView targets[6]; // Follow: its fields; Exclude: the boxes switched off
    QStringView warning;    // Exclude only
};

// In this order: a step after an exclusion sees what the exclusion left, so
// Build wins over List and either switches Filename and Extension off.
const EnablingStep kEnablingSteps[] = {
    {EnablingStep::Follow, {u"cbRemoveFirst"}, {u"edRemoveFirst"}, {}},
    {EnablingStep::Follow, {u"cbRemoveLast"}, {u"edRemoveLast"}, {}},
    {EnablingStep::Follow, {u"cbRemoveFrom"}, {u"edRemoveFrom", u"edRemoveTo"}, {}},
    {EnablingStep::Follow, {u"cbRemoveText"}, {u"edRemoveText", u"cbRemoveCaseSen"}, {}},
    {EnablingStep::Follow, {u"cbAddPrefix"}, {u"edAddPrefix"}, {}},
    {EnablingStep::Follow, {u"cbAddSuffix"}, {u"edAddSuffix"}, {}},
    {EnablingStep::Follow, {u"cbAddInsert1"}, {u"edAddInsert1", u"edAddInsertPos1"}, {}},
    {EnablingStep::Follow, {u"cbAddInsert2"}, {u"edAddInsert2", u"edAddInsertPos2"}, {}},
    {EnablingStep::Follow, {u"cbReplace1"}, {u"edReplace1", u"edReplaceWith1", u"cbReplaceCaseSen1"}, {}},
    {EnablingStep::Follow, {u"cbReplace2"}, {u"edReplace2", u"edReplaceWith2", u"cbReplaceCaseSen2"}, {}},
    {EnablingStep::Follow,
     {u"cbNumPos"},
     {u"edNumPos", u"edNumStart", u"edNumInc", u"pmNumPad", u"edNumPad", u"edNumSuffix"},
     {}},
    {EnablingStep::Exclude, {u"cbBuild"}, {u"cbList"}, u"stListWarn"},
    {EnablingStep::Follow,
     {u"cbList"},
     {u"lbList", u"pmList", u"edListPaste", u"edListClear", u"btnListRemove"},
     {}},
    {EnablingStep::Exclude, {u"cbList"}, {u"cbBuild"}, u"stBuildWarn"},
    {EnablingStep::Follow, {u"cbBuild"}, {u"edBuild", u"pmBuild", u"btnBuildAdd", u"btnBuildClear"}, {}},
    {EnablingStep::Exclude, {u"cbBuild", u"cbList"}, {u"cbFileName", u"cbExt"}, u"stFileExtWarn"},
    {EnablingStep::Follow, {u"cbFileName"}, {u"edFileName", u"pmFileName", u"pmFileNameCase"}, {}},
    {EnablingStep::Follow, {u"cbExt"}, {u"edExt", u"pmExt", u"pmExtCase"}, {}},
};

} // namespace

RenameOptions MainWindow::ReadOptions() const
{
    RenameOptions options;
    for (const RuleControl& control : RuleControls())
        SetValue(options, control, ReadControl(Control(control.name), control.kind));
    options.listLines = m_listLines->Replacements();
    // The picker's entries are the tokens, in its order, and nothing else: an
    // entry listed twice would fill a second copy of its token.
    const auto* picker = Control<QComboBox>(u"pmBuild");
    QStringList entries;
    entries.reserve(picker->count());
    for (int i = 0; i < picker->count(); ++i)
        entries.append(picker->itemText(i));
    options.buildEntries = std::move(entries);
    return options;
}

void MainWindow::UpdateRenameCol()
{
    if (PreviewHeld())
        return;
    if (m_items->Count() == 0)
        return;
    ModelRenameRows rows(*m_items, ItemList()->selectionModel());
    const std::optional<QString> cutPad = m_engine.Compute(rows, ReadOptions());
    rows.Finish();
    if (cutPad) {
        // Every row was numbered with the cut pad already: showing it must not
        // start the same computation again.
        auto* pad = Control<QLineEdit>(u"edNumPad");
        const QSignalBlocker blocker(pad);
        pad->setText(*cutPad);
    }
}

QString MainWindow::ReplaceStrWithBuildStr(const QString& name, int row, int tokenIndex, int startPos,
                                           int endPos) const
{
    RenameRow facts;
    if (row >= 0 && row < m_items->Count()) {
        facts.originalName = m_items->Row(row).originalName;
        facts.folder = m_items->Row(row).folder;
    }
    return m_engine.ReplaceStrWithBuildStr(name, facts, tokenIndex, startPos, endPos);
}

void MainWindow::OptionsStatus()
{
    auto isOn = [this](QStringView box) { return Control<QCheckBox>(box)->isChecked(); };
    for (const EnablingStep& step : kEnablingSteps) {
        if (step.kind == EnablingStep::Follow) {
            // The box is read afresh: an exclusion before may have changed it.
            const bool on = isOn(step.boxes[0]);
            for (QStringView field : step.targets) {
                if (!field.isEmpty())
                    Control(field)->setEnabled(on);
            }
            continue;
        }
        Control(step.warning)->setVisible(false);
        const bool excluded = std::any_of(std::begin(step.boxes), std::end(step.boxes),
                                          [&](QStringView box) { return !box.isEmpty() && isOn(box); });
        if (!excluded)
            continue;
        // Switching a box off raises its own event, which runs this method and
        // the preview again before the loop goes on; a box already off raises
        // nothing, so the nesting ends.
        for (QStringView box : step.targets) {
            if (!box.isEmpty())
                Control<QCheckBox>(box)->setChecked(false);
        }
        Control(step.warning)->setVisible(true);
    }
}

void MainWindow::RuleSwitched()
{
    OptionsStatus();
    UpdateRenameCol();
}

void MainWindow::lbList_Change()
{
    UpdateRenameCol();
}

void MainWindow::edListPaste_Action()
{
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasText())
        return;
    const QString text = clip->text();
    if (text.isEmpty())
        return;
    // Lines may end as on this system or as text from elsewhere does; every
    // piece becomes a row, empty ones too.
    m_listLines->AppendLines(Text::Lines(text));
    m_listLines->Renumber();
    UpdateRenameCol();
}

void MainWindow::edListClear_Action()
{
    m_listLines->Clear();
}

void MainWindow::btnListRemove_Action()
{
    auto* list = Control<QTableView>(u"lbList");
    QList<int> rows;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    {
        // The rows go with their selection; one recompute follows for all.
        const QSignalBlocker blocker(list->selectionModel());
        m_listLines->RemoveRowsAt(rows);
    }
    list->viewport()->update();
    UpdateRenameCol();
}

void MainWindow::btnBuildAdd_Action()
{
    auto* area = Control<TextArea>(u"edBuild");
    const QString text = area->Text();
    const QString item = Control<QComboBox>(u"pmBuild")->currentText().toUpper();
    if (Text::IndexOf(text, item, 1, Qt::CaseInsensitive) > 0)
        return;
    area->SetText(text + u'<' + item + u'>');
}

void MainWindow::btnBuildClear_Action()
{
    Control<TextArea>(u"edBuild")->SetText(QString());
}

void MainWindow::edBuild_TextChange()
{
    auto* area = Control<TextArea>(u"edBuild");
    area->setToolTip(area->Text());
    UpdateRenameCol();
}
