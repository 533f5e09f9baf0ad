// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QWidget;

// What a file dialog shows: its title, its name filter ("Rule sets
// (*.vollix)") and, when saving, the file name it suggests.
struct FileDialogRequest
{
    QString title;
    QString nameFilter;
    QString suggestedName;
};

// The file dialogs, shown as sheets of a window: each waits for the user and
// gives the chosen file's path, or nothing when the user cancelled.
class IFileDialogs
{
public:
    virtual ~IFileDialogs() = default;

    // Picks an existing file to open.
    virtual std::optional<QString> ChooseOpenFile(QWidget* window, const FileDialogRequest& request) = 0;

    // Picks the file to save to, new or existing; no extension is added.
    virtual std::optional<QString> ChooseSaveFile(QWidget* window, const FileDialogRequest& request) = 0;
};

// The toolkit's file dialogs.
class QtFileDialogs final : public IFileDialogs
{
public:
    // One for every caller: the dialogs keep no state between showings.
    static IFileDialogs& Instance();

    std::optional<QString> ChooseOpenFile(QWidget* window, const FileDialogRequest& request) override;
    std::optional<QString> ChooseSaveFile(QWidget* window, const FileDialogRequest& request) override;
};
