// SPDX-License-Identifier: GPL-3.0-or-later
// Rule sets: loading, saving and clearing the rule controls, and the preview
// held while a whole rule set changes. The saved item list.
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/ListLinesModel.h"
#include "app/shell/Prefs.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/TextArea.h"
#include "app/windows/MessageBoxes.h"
#include "items/ItemListModel.h"
#include "items/SavedItemList.h"
#include "rules/FileTypes1.h"
#include "rules/RuleSetFiles.h"
#include "support/FileStatus.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/SupMisc.h"
#include "support/SupOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>

#include <utility>

namespace {

// The rule sets first; every file beside them, for a rule set saved under a
// name without the extension.
QStringList RuleSetFilters()
{
    return {QStringLiteral("Rule sets (*.%1)").arg(FileTypes1::Vollix().Extensions),
            QStringLiteral("All files (*)")};
}

// Where the rule-set dialogs open: the folder of the current rule set, else
// the Documents folder, else the nearest folder above it. A folder whose name
// the toolkit's dialog cannot spell (bytes that are not UTF-8) is passed over.
QString RuleSetFolder()
{
    QStringList folders;
    if (SupOptions::OptionsFileName.startsWith(u'/'))
        folders.append(SupMisc::HoldingFolder(SupOptions::OptionsFileName));
    QString folder = Folders::Documents();
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    while (folder.startsWith(u'/')) {
        folders.append(folder);
        if (folder == u"/")
            break;
        folder = SupMisc::HoldingFolder(folder);
    }
    for (const QString& candidate : folders) {
        if (!PathBytes::HasEscapedBytes(candidate) && FileStatus::IsFolder(candidate))
            return candidate;
    }
    return {};
}

// The List table goes as the List rule's controls begin: its lines belong
// to no rule set.
bool BeginsListRule(const RuleControl& control)
{
    return control.name == u"cbList";
}

} // namespace

void MainWindow::LoadOptions(bool ask)
{
    SupOptions::OptionsFileName = Prefs::LastProfile.Get();
    if (ask) {
        const std::optional<QString> chosen = m_services.fileDialogs.ChooseOpenFile(
            this, {QStringLiteral("Load options"), RuleSetFilters(), RuleSetFolder(), {}});
        if (!chosen || !QFileInfo::exists(*chosen))
            return;
        SupOptions::OptionsFileName = QFileInfo(*chosen).absoluteFilePath();
    } else if (SupOptions::OptionsFileName.isEmpty()) {
        SupOptions::OptionsFileName = RuleSetFiles::DefaultFileName();
    }

    {
        const RenameOptions loaded = RuleSetFiles::Load();
        // Each control's event still runs as it is set, so the exclusions act
        // in key order; only the preview waits for the end.
        HoldPreview();
        const auto release = qScopeGuard([this] { ReleasePreview(); });
        for (const RuleControl& control : StoredRuleControls()) {
            if (BeginsListRule(control))
                ClearListLines();
            SetRuleControl(control, ValueOf(loaded, control));
        }
        OptionsStatus();
    }
    Prefs::LastProfile.Set(SupOptions::OptionsFileName);
}

void MainWindow::SaveOptions(bool ask)
{
    if (ask) {
        const std::optional<QString> chosen = m_services.fileDialogs.ChooseSaveFile(
            this, {QStringLiteral("Save options"), RuleSetFilters(), RuleSetFolder(),
                   SupMisc::GetFileName(SupOptions::OptionsFileName)});
        if (!chosen)
            return;
        SupOptions::OptionsFileName = *chosen;
    }
    SaveFailures failures;
    failures.Add(WriteOptions());
    failures.Add(Prefs::LastProfile.Set(SupOptions::OptionsFileName));
    TellSaveFailures(failures);
}

SaveResult MainWindow::WriteOptions()
{
    const SaveResult saved = RuleSetFiles::Save(ReadOptions());
    OptionsStatus();
    return saved;
}

void MainWindow::ClearOptions()
{
    HoldPreview();
    const auto release = qScopeGuard([this] { ReleasePreview(); });
    for (const RuleControl& control : StoredRuleControls()) {
        if (BeginsListRule(control))
            ClearListLines();
        if (!control.keptByClear)
            SetRuleControl(control, ClearedValue(control.kind));
    }
}

void MainWindow::ClearListLines()
{
    if (m_listLines->rowCount() == 0)
        return;
    m_listLines->Clear();
    // The lines are gone though no rule control may change with them: the
    // preview follows the table all the same.
    UpdateRenameCol();
}

void MainWindow::SetRuleControl(const RuleControl& control, const ControlValue& value)
{
    // The toolkit raises a control's event only when its value changes; the
    // texts are compared first so that an unchanged field keeps its cursor.
    QWidget* widget = Control(control.name);
    switch (control.kind) {
    case ControlKind::CheckBox: static_cast<QCheckBox*>(widget)->setChecked(std::get<bool>(value)); return;
    case ControlKind::TextField: {
        auto* field = static_cast<QLineEdit*>(widget);
        const QString& text = std::get<QString>(value);
        if (field->text() != text)
            field->setText(text);
        return;
    }
    case ControlKind::TextArea: {
        auto* area = static_cast<TextArea*>(widget);
        const QString& text = std::get<QString>(value);
        if (area->Text() != text)
            area->SetText(text);
        return;
    }
    case ControlKind::Popup: {
        // Only a file edited by hand holds an index beyond the items; it
        // reads as a missing one.
        auto* popup = static_cast<QComboBox*>(widget);
        int index = std::get<int>(value);
        if (index < 0 || index >= popup->count())
            index = 0;
        popup->setCurrentIndex(index);
        return;
    }
    }
}

// The preview is a function of the rows, their selection and the rule
// controls alone, and writes nothing but the "Rename" cells (and a cut pad
// text, which raises no event). Nothing that runs while the preview is held
// reads those cells, so one computation at the release, from the controls
// as they then stand, gives what the last of the skipped ones would have.
bool MainWindow::PreviewHeld()
{
    if (m_previewHolds == 0)
        return false;
    m_previewAsked = true;
    return true;
}

void MainWindow::HoldPreview()
{
    ++m_previewHolds;
}

void MainWindow::ReleasePreview()
{
    if (--m_previewHolds == 0 && std::exchange(m_previewAsked, false))
        UpdateRenameCol();
}

void MainWindow::LoadList(int selectRow)
{
    m_items->Clear();
    if (Prefs::Save.Get()) {
        const BusyCursor busy;
        // A line whose item is gone gives no row; the model's index refuses
        // a path listed twice at the cost of one look-up.
        AddItemBatch(SavedItemList::ItemLines(SavedItemList::FileName()));
    }
    const int count = m_items->Count();
    if (count > 0) {
        auto* list = Control<QTableView>(u"Listbox1");
        list->scrollToTop();
        if (selectRow != -1) {
            if (selectRow < 0 || selectRow >= count)
                selectRow = 0;
            const QModelIndex row = m_items->index(selectRow, 0);
            list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
            list->scrollTo(row, QAbstractItemView::PositionAtTop);
        }
    }
    ToolbarStatus();
    UpdateCount();
}

SaveResult MainWindow::SaveList()
{
    // The list saved at the last quit stays until a new one is written in
    // its place or the user chose to keep none.
    const QString file = SavedItemList::FileName();
    // The list outlives the program only while the preference Save is on.
    const int count = Prefs::Save.Get() ? m_items->Count() : 0;
    if (count == 0) {
        SavedItemList::Remove(file);
        return SaveResult::Done();
    }
    // At the end of the session nobody is there to answer; a question that
    // the session's end closed was not answered "No".
    if (count >= 200 && !m_sessionEnding
        && !Globals::AskUser(
            QStringLiteral("Saving (and/or loading) the list may take a long time, continue?"))
        && !m_sessionEnding) {
        SavedItemList::Remove(file);
        return SaveResult::Done();
    }
    QStringList paths;
    paths.reserve(count);
    for (int r = 0; r < count; ++r)
        paths.append(m_items->PathOf(r));
    return SavedItemList::Write(file, paths);
}
