// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/FileDialogs.h"

#include <QFileDialog>
#include <QPointer>

namespace {

// Both public calls run through this one function and differ only in the accept mode they pass. It
// builds a fresh QFileDialog from the request, blocks in a nested event loop until the user is
// done, and gives the first selected path, or nothing on cancel or when the dialog was destroyed
// during the wait.
std::optional<QString> Choose(QWidget* window, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    // A guarded pointer: the window may go away while the dialog waits.
    QPointer<QFileDialog> dialog = new QFileDialog(window, request.title);
    dialog->setWindowModality(window != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters(request.nameFilters);
    if (!request.startFolder.isEmpty())
        dialog->setDirectory(request.startFolder);
    if (!request.suggestedName.isEmpty())
        dialog->selectFile(request.suggestedName);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    std::optional<QString> path;
    if (chosen && dialog && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().constFirst();
    // Deletes nothing when the window took the dialog with it, as the guarded pointer is then
    // null.
    delete dialog;
    return path;
}

} // namespace

IFileDialogs& QtFileDialogs::Instance()
{
    static QtFileDialogs dialogs;
    return dialogs;
}

std::optional<QString> QtFileDialogs::ChooseOpenFile(QWidget* window, const FileDialogRequest& request)
{
    return Choose(window, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::ChooseSaveFile(QWidget* window, const FileDialogRequest& request)
{
    return Choose(window, request, QFileDialog::AcceptSave);
}
