// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/addpanel/AddPanel.h"

#include "app/addpanel/AddFilesDialog.h"

#include <QPointer>

IAddPanel& DialogAddPanel::Instance()
{
    static DialogAddPanel panel;
    return panel;
}

QStringList DialogAddPanel::Choose(QWidget* parent, const QString& startFolder)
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
