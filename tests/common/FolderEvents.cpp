// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FolderEvents.h"

#include <QFile>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

FolderEvents::FolderEvents(const QString& folder)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                      IN_CREATE | IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO);
}

FolderEvents::~FolderEvents()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FolderEvents::Opens(const QString& name)
{
    Drain();
    return m_counts.value(QFile::encodeName(name)).opens;
}

int FolderEvents::Writes(const QString& name)
{
    Drain();
    return m_counts.value(QFile::encodeName(name)).writes;
}

void FolderEvents::Drain()
{
    if (!IsValid())
        return;
    // Room for many events with the longest name each.
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            if (event.len > 0) {
                const QByteArray file(name);
                Counts& counts = m_counts[file];
                if ((event.mask & (IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO)) != 0)
                    ++counts.writes;
                if ((event.mask & IN_OPEN) != 0) {
                    ++counts.opens;
                    // A file made empty by the open that follows its
                    // creation has its content when it is closed after
                    // writing; only a file that came in whole (linked in
                    // from an unnamed temporary file) counts when made.
                    if (file == m_created)
                        --counts.writes;
                }
                m_created = (event.mask & IN_CREATE) != 0 ? file : QByteArray();
            }
            at += ssize_t(sizeof event + event.len);
        }
    }
}
