// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FakeDesktop.h"

// Answers desktop requests from stored results and passes nothing on to a real desktop. Record
// adds the noted calls to one list in the order they came.
bool FakeDesktop::OpenUrl(const QUrl& url)
{
    Record(QStringLiteral("OpenUrl ") + url.toString(QUrl::FullyEncoded));
    return m_openUrlResult;
}

bool FakeDesktop::HasApplicationFor(const QString&)
{
    return m_hasApplicationResult;
}

bool FakeDesktop::ShowItem(const QString& path)
{
    Record(QStringLiteral("ShowItem ") + path);
    return m_showItemResult;
}

QString FakeDesktop::FindProgram(const QString& name)
{
    Record(QStringLiteral("FindProgram ") + name);
    // A name that AddProgram was never given yields a null string, which stands for "not found".
    return m_programs.value(name);
}

bool FakeDesktop::StartProgram(const QString& program, const QStringList& arguments)
{
    QString call = QStringLiteral("StartProgram ") + program;
    // Program "/bin/v" with arguments "-p" and "3" is noted as "StartProgram /bin/v -p 3".
    for (const QString& argument : arguments)
        call += u' ' + argument;
    Record(call);
    return m_startProgramResult;
}

void FakeDesktop::AddProgram(const QString& name, const QString& path)
{
    m_programs.insert(name, path);
}

void FakeDesktop::Record(const QString& call)
{
    m_calls.push_back(call.toStdString());
}
