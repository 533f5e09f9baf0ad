// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

// A folder of stand-in programs (xdg-open, PDF viewers) that write down how
// they were called. Each call appends one line to one record: the program's
// name and then its arguments, separated by tabs. The programs are started
// detached, so the record fills in after the call that started them returns.
class FakePrograms
{
public:
    FakePrograms();
    ~FakePrograms();
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    bool IsValid() const { return m_folder.isValid(); }
    QString Folder() const { return m_folder.path(); }

    // Writes a program of that name into the folder; false when it cannot.
    bool Add(const QString& name);
    void Remove(const QString& name);
    // Removes every program but those named, and the calls recorded.
    void KeepOnly(const QStringList& names);

    // Makes PATH this folder alone, so that no real program is found, until
    // the object goes.
    void UseAsPath();

    // The calls recorded so far, each the program's name and its arguments.
    std::vector<std::vector<std::string>> Calls() const;
    // Waits until at least count calls are recorded, or timeoutMs passed.
    std::vector<std::vector<std::string>> WaitForCalls(std::size_t count, int timeoutMs = 10000) const;
    // The calls recorded once the programs started so far have had their
    // turn: a program of the fakes' own, out of PATH's reach, is started
    // last and its call waited for (and left out), so that a test can tell
    // that nothing was started without waiting for a fixed time.
    std::vector<std::vector<std::string>> SettledCalls(int timeoutMs = 10000) const;
    void ClearCalls();

private:
    QString RecordPath() const;

    QTemporaryDir m_folder;
    QByteArray m_savedPath;
    bool m_pathChanged = false;
};
