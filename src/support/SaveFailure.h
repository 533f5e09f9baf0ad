// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A file that could not be saved, and the system's reason, as the user is
// told them.
struct SaveFailure
{
    QString file;
    QString reason;
};

// What a save gives back: the file saved (or nothing to save), or why not.
struct SaveResult
{
    std::optional<SaveFailure> failure;

    bool Saved() const { return !failure; }
    static SaveResult Done() { return {}; }
    static SaveResult Failed(const QString& file, const QString& reason)
    {
        return {SaveFailure{file, reason}};
    }
};

// The saves of one step of the program (a quit saves three files): each file
// that could not be saved, once, with the first reason it gave.
class SaveFailures
{
public:
    void Add(const SaveResult& result);
    bool IsEmpty() const { return m_failures.isEmpty(); }
    // A line for each file, in the order they failed: "Unable to save
    // <file>: <reason>."
    QStringList Lines() const;
    // The lines as one message.
    QString Message() const { return Lines().join(u'\n'); }

private:
    QList<SaveFailure> m_failures;
};
