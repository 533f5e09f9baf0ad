// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// What a file dialog shows: its title, its name filters ("Rule sets
// (*.vollix)", "All files (*)"), of which the first is chosen as it opens,
// the folder it opens in (the toolkit's choice when empty) and, when saving,
// the file name it suggests.
struct FileDialogRequest
{
    QString title;
    QStringList nameFilters;
    QString startFolder;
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
