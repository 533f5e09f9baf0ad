// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class IClock;
class IDesktop;
class QFile;

// The fail log of a renaming run or an undo: while logging is on, the paths of
// the items that could not be renamed go into a new text file in the temporary
// folder. A log that names a failure is kept after its run so that the user
// can view it, until the program closes; a new run makes a new file and leaves
// the earlier one alone. A log that names none is deleted when its run ends.
class FailLog
{
public:
    // The header's date comes from clock; the desktop opens the log.
    FailLog(const IClock& clock, IDesktop& desktop);
    ~FailLog();

    // Set by the start of every run, from the preference. Turned off when no
    // log can be made or written whole, and when the run's log named no
    // failure: the end of the run then has no log to offer.
    bool Logging() const { return m_logging; }
    void SetLogging(bool on) { m_logging = on; }

    // The file of the last run whose log was kept; "" when there is none, or
    // when the last run could make no log at all.
    QString LogFile() const { return m_file; }

    // With logging on: creates the file (exclusively, readable by the user
    // alone) and writes the header and an empty line.
    void LogOpen();
    // With logging on: writes text and an empty line.
    void Log(const QString& text);
    // With logging on: writes text, the reason on a line of its own, and an
    // empty line.
    void Log(const QString& text, const QString& reason);
    // With logging on: closes the file. A log that names a failure stays on
    // and is kept; any other is deleted.
    void LogClose();
    // Opens the file with its default application when it exists; false when
    // there is no file or no application takes it.
    bool LogView() const;
    // Deletes every log kept so far, as the main window does when it closes.
    void DeleteLogFiles();

private:
    void Write(const QString& text);
    void Discard();

    const IClock& m_clock;
    IDesktop& m_desktop;
    bool m_logging = false;
    QString m_file;
    std::unique_ptr<QFile> m_stream;
    bool m_named = false; // the open log names a failure
    QStringList m_kept;
};
