// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FailLog.h"

#include "support/Clock.h"
#include "support/Desktop.h"
#include "support/SupDate.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace {

const char16_t HeaderText[] = u"Tessivar Rename renaming fail log ";

} // namespace

FailLog::FailLog(const IClock& clock)
    : m_clock(clock)
{
}

FailLog::~FailLog() = default;

void FailLog::LogOpen()
{
    if (!m_logging)
        return;
    m_stream.reset();
    // QDir::tempPath() gives "" for a TMPDIR that does not exist; a file name
    // made from it would land in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        m_logging = false;
        m_file.clear();
        return;
    }
    // QTemporaryFile creates the file with O_EXCL, mode 0600 and a random name.
    auto file = std::make_unique<QTemporaryFile>(
        folder + QStringLiteral("/tessivar-rename-fail-log-XXXXXX.txt"));
    file->setAutoRemove(false);
    if (!file->open()) {
        m_logging = false;
        m_file.clear();
        return;
    }
    m_file = file->fileName();
    m_stream = std::move(file);
    if (!QFileInfo::exists(m_file)) {
        m_logging = false;
        m_stream.reset();
        return;
    }
    m_logging = true;
    Write(QString::fromUtf16(HeaderText) + SupDate::LongDate(m_clock.Now()));
    Write({});
}

void FailLog::Log(const QString& text)
{
    if (!m_logging)
        return;
    Write(text);
    Write({});
}

void FailLog::LogClose()
{
    if (!m_logging || !m_stream)
        return;
    m_stream->close();
    m_stream.reset();
}

bool FailLog::LogView() const
{
    if (m_file.isEmpty() || !QFileInfo::exists(m_file))
        return false;
    IDesktop& desktop = Desktop();
    return desktop.HasApplicationFor(m_file) && desktop.OpenUrl(QUrl::fromLocalFile(m_file));
}

void FailLog::DeleteLogFile()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

void FailLog::Write(const QString& line)
{
    if (m_stream)
        m_stream->write((line + u'\n').toUtf8());
}
