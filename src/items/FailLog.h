// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class IClock;
class QFile;

// The fail log of a renaming run or an undo: while logging is on, the paths of
// the items that could not be renamed go into a new text file in the temporary
// folder. The file is kept after the run so that the user can view it; a new
// run makes a new file and leaves the earlier one alone.
class FailLog
{
public:
    explicit FailLog(const IClock& clock);
    ~FailLog();

    // Set by the start of every run, from the preference; LogOpen turns it off
    // when no file can be made.
    bool Logging() const { return m_logging; }
    void SetLogging(bool on) { m_logging = on; }

    // The file of the last run that kept a log; "" when there is none.
    QString LogFile() const { return m_file; }

    // With logging on: creates the file (exclusively, readable by the user
    // alone) and writes the header and an empty line.
    void LogOpen();
    // With logging on: writes text and an empty line.
    void Log(const QString& text);
    // With logging on: closes the file; logging stays on so that the end of
    // the run can offer the log.
    void LogClose();
    // Opens the file with its default application when it exists; false when
    // there is no file or no application takes it.
    bool LogView() const;
    // Deletes the file of the last run, as the main window does when it closes.
    void DeleteLogFile();

private:
    void Write(const QString& line);

    const IClock& m_clock;
    bool m_logging = false;
    QString m_file;
    std::unique_ptr<QFile> m_stream;
};
