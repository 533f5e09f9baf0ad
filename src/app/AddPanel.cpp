// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Add files/folders");

// The folder itself when it exists, else the nearest one above it, else the
// home folder: a start folder that was removed meanwhile opens close by.
QString ExistingFolder(const QString& folder)
{
    QString path = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    while (!path.isEmpty() && path.startsWith(u'/')) {
        if (QFileInfo(path).isDir())
            return path;
        if (path == u"/")
            break;
        path = QFileInfo(path).path();
    }
    return QDir::homePath();
}

class DialogAddPanel final : public IAddPanel
{
public:
    QStringList Choose(QWidget* parent, const QString& startFolder) override
    {
        // The window may go while the panel waits; the panel goes with it.
        QPointer<AddFilesDialog> dialog = new AddFilesDialog(parent, startFolder);
        const bool accepted = dialog->exec() == QDialog::Accepted;
        if (dialog.isNull())
            return {};
        const QStringList chosen = accepted ? dialog->Chosen() : QStringList();
        delete dialog;
        return chosen;
    }
};

IAddPanel*& Installed()
{
    static IAddPanel* panel = nullptr;
    return panel;
}

} // namespace

IAddPanel& AddPanel()
{
    static DialogAddPanel own;
    IAddPanel* installed = Installed();
    return installed ? *installed : own;
}

void SetAddPanel(IAddPanel* panel)
{
    Installed() = panel;
}

AddFilesDialog::AddFilesDialog(QWidget* parent, const QString& startFolder)
    : QFileDialog(parent)
{
    setObjectName(QStringLiteral("AddPanel"));
    setWindowTitle(kTitle);
    setOption(QFileDialog::DontUseNativeDialog);
    // A symbolic link is listed as itself, so it is chosen as itself.
    setOption(QFileDialog::DontResolveSymlinks);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setDirectory(ExistingFolder(startFolder));
}

QStringList AddFilesDialog::Chosen() const
{
    return m_chosen.isEmpty() ? selectedFiles() : m_chosen;
}

void AddFilesDialog::accept()
{
    // The file dialog would open a selected folder instead of taking it.
    const QStringList selected = SelectedInPanelOrder();
    if (selected.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    m_chosen = selected;
    QDialog::accept();
}

QStringList AddFilesDialog::SelectedInPanelOrder() const
{
    const auto* list = findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->selectionModel() == nullptr)
        return {};
    QModelIndexList names;
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (index.column() == 0 && index.parent() == list->rootIndex())
            names.append(index);
    }
    std::sort(names.begin(), names.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : std::as_const(names)) {
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}
