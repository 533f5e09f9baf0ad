// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddPanel.h"

#include "app/AddFilesDialog.h"

#include <QPointer>

namespace {

// Gives the window one way to ask for files and folders, with a replaceable panel behind it.
// AddPanel() returns the panel set through SetAddPanel, or else a DialogAddPanel, which shows a
// new AddFilesDialog at each call.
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
    // The pointer is not owned: the panel must live until another one or nullptr is installed.
    Installed() = panel;
}
