// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileUrl.h"
#include "support/Desktop.h"

#include <QHash>

#include <string>
#include <vector>

// A stand-in for the desktop services that writes down every call, in order,
// and answers as it is told; handed where the desktop's services are asked
// for.
//
// Each call is one line: "OpenUrl <url>", "ShowItem <path>",
// "FindProgram <name>" or "StartProgram <program>" followed by " <argument>"
// for each argument.
class FakeDesktop final : public IDesktop
{
public:
    FakeDesktop() = default;
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    bool OpenUrl(const QUrl& url) override;
    // Answers as told and notes no call.
    bool HasApplicationFor(const QString& path) override;
    bool ShowItem(const QString& path) override;
    QString FindProgram(const QString& name) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;

    // What the calls answer; by default every call succeeds and no program
    // is found.
    void SetOpenUrlResult(bool result) { m_openUrlResult = result; }
    void SetHasApplicationResult(bool result) { m_hasApplicationResult = result; }
    void SetShowItemResult(bool result) { m_showItemResult = result; }
    void SetStartProgramResult(bool result) { m_startProgramResult = result; }
    // FindProgram(name) answers path from now on.
    void AddProgram(const QString& name, const QString& path);

    const std::vector<std::string>& Calls() const { return m_calls; }

private:
    void Record(const QString& call);

    std::vector<std::string> m_calls;
    QHash<QString, QString> m_programs;
    bool m_openUrlResult = true;
    bool m_hasApplicationResult = true;
    bool m_showItemResult = true;
    bool m_startProgramResult = true;
};

// How FakeDesktop notes the opening of a local file.
inline std::string OpenUrlCall(const QString& path)
{
    return "OpenUrl " + FileUrl(path);
}
