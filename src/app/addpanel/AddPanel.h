// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The Add panel, in which the user chooses several files and folders at once.
// The window is handed it, so that tests can answer it.
class IAddPanel
{
public:
    virtual ~IAddPanel() = default;

    // Shows the panel over parent, opened in startFolder (or in the nearest
    // folder above it that exists), and waits. The chosen items' paths in the
    // panel's order; none when the user cancelled.
    virtual QStringList Choose(QWidget* parent, const QString& startFolder) = 0;
};

// The program's own panel, the dialog AddFilesDialog.
class DialogAddPanel final : public IAddPanel
{
public:
    // One for every caller: each showing makes a new dialog.
    static IAddPanel& Instance();

    QStringList Choose(QWidget* parent, const QString& startFolder) override;
};
