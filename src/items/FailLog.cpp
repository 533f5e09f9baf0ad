// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/FailLog.h"

#include "support/Clock.h"
#include "support/Desktop.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const char16_t HeaderText[] = u"Tessivar Rename renaming fail log ";

} // namespace

FailLog::FailLog(const IClock& clock, IDesktop& desktop)
    : m_clock(clock)
    , m_desktop(desktop)
{
}

FailLog::~FailLog() = default;

void FailLog::LogOpen()
{
    if (!m_logging)
        return;
    m_stream.reset();
    m_named = false;
    // QDir::tempPath() gives "" for a TMPDIR that does not exist; a file name
    // made from it would land in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        m_logging = false;
        m_file.clear();
        return;
    }
    // QTemporaryFile creates the file with O_EXCL, mode 0600 and a random name.
    auto file = std::make_unique<QTemporaryFile>(folder
                                                 + QStringLiteral("/tessivar-rename-fail-log-XXXXXX.txt"));
    file->setAutoRemove(false);
    if (!file->open()) {
        m_logging = false;
        m_file.clear();
        return;
    }
    m_file = file->fileName();
    m_stream = std::move(file);
    if (!QFileInfo::exists(m_file)) {
        Discard();
        return;
    }
    m_logging = true;
    Write(QString::fromUtf16(HeaderText) + SupDate::LongDate(m_clock.Now()) + u'\n');
}

void FailLog::Log(const QString& text)
{
    if (!m_logging || !m_stream)
        return;
    m_named = true;
    Write(text + u'\n');
}

void FailLog::Log(const QString& text, const QString& reason)
{
    Log(text + u'\n' + reason);
}

void FailLog::LogClose()
{
    if (!m_logging || !m_stream)
        return;
    m_stream->close();
    if (m_stream->error() != QFileDevice::NoError || !m_named) {
        Discard();
        return;
    }
    m_stream.reset();
    m_kept.append(m_file);
}

bool FailLog::LogView() const
{
    if (m_file.isEmpty() || !QFileInfo::exists(m_file))
        return false;
    return OpenWithApplication(m_desktop, m_file);
}

void FailLog::DeleteLogFiles()
{
    for (const QString& file : std::as_const(m_kept))
        QFile::remove(file);
    m_kept.clear();
    m_file.clear();
}

// Writes text and a line end straight through to the file: a write that
// fails (a full disk) is known at once, not at the close.
void FailLog::Write(const QString& text)
{
    // A path is written as its own bytes, a legacy-encoded name among them.
    const QByteArray bytes = PathBytes::EncodeLossy(text + u'\n');
    if (m_stream->write(bytes) != bytes.size() || !m_stream->flush())
        Discard();
}

// A log that could not be written whole, or names nothing, is no log: the
// file goes, and the end of the run gives its message without the offer.
void FailLog::Discard()
{
    m_stream.reset();
    QFile::remove(m_file);
    m_file = m_kept.isEmpty() ? QString() : m_kept.constLast();
    m_logging = false;
}
