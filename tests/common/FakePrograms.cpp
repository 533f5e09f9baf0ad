// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FakePrograms.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace {

// The program that SettledCalls starts, in a folder of its own below the
// fakes' folder: no lookup in PATH finds it and KeepOnly keeps it.
constexpr char kSettled[] = "settled";

bool IsSettled(const std::vector<std::string>& call)
{
    return !call.empty() && call.front() == kSettled;
}

// The whole line is written at once, so that a reader never sees half of it.
QByteArray Script(const QByteArray& record)
{
    return QByteArrayLiteral("#!/bin/sh\n"
                             "line=\"${0##*/}\"\n"
                             "for argument in \"$@\"; do\n"
                             "  line=\"$line\t$argument\"\n"
                             "done\n"
                             "printf '%s\\n' \"$line\" >> '")
           + record + QByteArrayLiteral("'\n");
}

} // namespace

FakePrograms::FakePrograms() = default;

FakePrograms::~FakePrograms()
{
    // PATH is put back only when UseAsPath has saved it; otherwise m_savedPath is empty and would
    // wipe it.
    if (m_pathChanged)
        qputenv("PATH", m_savedPath);
}

bool FakePrograms::Add(const QString& name)
{
    QFile file(m_folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(Script(QFile::encodeName(RecordPath()))) < 0)
        return false;
    // The script must be completely on disk, and no longer open for writing, before anyone runs
    // it.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

void FakePrograms::Remove(const QString& name)
{
    QFile::remove(m_folder.filePath(name));
}

void FakePrograms::KeepOnly(const QStringList& names)
{
    const QDir folder(m_folder.path());
    // The record is a plain file in this folder too, so it goes along with the programs.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!names.contains(entry))
            QFile::remove(folder.filePath(entry));
    }
}

void FakePrograms::UseAsPath()
{
    // Only the first call saves PATH; a second one would save this folder as the value to put
    // back.
    if (!m_pathChanged) {
        m_savedPath = qgetenv("PATH");
        m_pathChanged = true;
    }
    qputenv("PATH", QFile::encodeName(m_folder.path()));
}

std::vector<std::vector<std::string>> FakePrograms::Calls() const
{
    std::vector<std::vector<std::string>> calls;
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    const QByteArray text = file.readAll();
    // The newline that ends the last record leaves an empty piece, skipped below. A tab or newline
    // inside an argument cannot be told from a separator and splits it.
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        std::vector<std::string> call;
        for (const QByteArray& field : line.split('\t'))
            call.push_back(field.toStdString());
        if (!IsSettled(call))
            calls.push_back(call);
    }
    return calls;
}

std::vector<std::vector<std::string>> FakePrograms::SettledCalls(int timeoutMs) const
{
    const QDir folder(m_folder.path());
    if (!folder.exists(QString::fromLatin1(kSettled)) && !folder.mkdir(QString::fromLatin1(kSettled)))
        return Calls();
    // Both places take the same text, giving "settled/settled". The script records its bare file
    // name, which is what IsSettled compares.
    const QString program = folder.filePath(QStringLiteral("%1/%1").arg(QString::fromLatin1(kSettled)));
    QFile script(program);
    if (!script.exists()) {
        if (!script.open(QIODevice::WriteOnly) || script.write(Script(QFile::encodeName(RecordPath()))) < 0)
            return Calls();
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const auto settled = [this] {
        QFile file(RecordPath());
        if (!file.open(QIODevice::ReadOnly))
            return qsizetype(0);
        const QByteArrayList lines = file.readAll().split('\n');
        // The program is started without arguments, so its line is the bare name and can be
        // compared whole.
        return qsizetype(std::count(lines.begin(), lines.end(), QByteArray(kSettled)));
    };
    // Lines from earlier calls remain in the record, so the wait is for a change in their number:
    // with two there already, it ends at the third.
    const qsizetype before = settled();
    if (!QProcess::startDetached(program, {}))
        return Calls();
    const QDeadlineTimer deadline(timeoutMs);
    // When the time runs out, the calls recorded by then are returned all the same.
    while (settled() == before && !deadline.hasExpired())
        QThread::msleep(20);
    return Calls();
}

std::vector<std::vector<std::string>> FakePrograms::WaitForCalls(std::size_t count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    std::vector<std::vector<std::string>> calls = Calls();
    // The record is read at least once even with a timeout of zero. The result can hold more than
    // count calls, or fewer when the time ran out, so the caller has to check its size.
    while (calls.size() < count && !deadline.hasExpired()) {
        QThread::msleep(20);
        calls = Calls();
    }
    return calls;
}

void FakePrograms::ClearCalls()
{
    // The next program that runs creates the record again, and Calls() takes a missing one as no
    // calls.
    QFile::remove(RecordPath());
}

QString FakePrograms::RecordPath() const
{
    return m_folder.filePath(QStringLiteral("calls.record"));
}
