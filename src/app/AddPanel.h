// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

// The Add panel, in which the user chooses several files and folders at once.
// The window reaches it only through AddPanel(), so that tests can answer it.
class IAddPanel
{
public:
    virtual ~IAddPanel() = default;

    // Shows the panel over parent, opened in startFolder (or in the nearest
    // folder above it that exists), and waits. The chosen items' paths in the
    // panel's order; none when the user cancelled.
    virtual QStringList Choose(QWidget* parent, const QString& startFolder) = 0;
};

// The panel in use: the program's own dialog unless a test installed another.
IAddPanel& AddPanel();

// Installs a panel for the rest of the process (nullptr: the program's own).
void SetAddPanel(IAddPanel* panel);

// The program's own panel: a file dialog (never the desktop's, which cannot
// take folders and files together) whose "Open" takes the folders selected
// in its list along with the files. Activating a folder (a double click, or
// Return in the list) still opens it, and a typed name is handled as the
// file dialog always does.
class AddFilesDialog : public QFileDialog
{
    Q_OBJECT

public:
    AddFilesDialog(QWidget* parent, const QString& startFolder);

    // Once accepted: the chosen items in the panel's order.
    QStringList Chosen() const;

public Q_SLOTS:
    void accept() override;

private:
    QStringList SelectedInPanelOrder() const;

    QStringList m_chosen;
};
