// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What happens to the files of one folder while it lives, as the kernel
// tells it (inotify): how often each file was opened and how often it was
// written whole. The program is watched from outside, so the counts hold for
// whatever road its writes take.
class FolderEvents
{
public:
    explicit FolderEvents(const QString& folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool IsValid() const { return m_fd >= 0 && m_watch >= 0; }

    // The times the file named name in the folder was opened, for reading
    // or writing.
    int Opens(const QString& name);

    // The times a new content of the file named name came into place: the
    // file closed after a write, another file renamed onto it, or a whole
    // new file linked in under its name (the two roads of a save through a
    // temporary file).
    int Writes(const QString& name);

private:
    struct Counts
    {
        int opens = 0;
        int writes = 0;
    };

    // Takes in every event the kernel holds for the watch.
    void Drain();

    int m_fd = -1;
    int m_watch = -1;
    QHash<QByteArray, Counts> m_counts;
    // The file the last event made, if it made one.
    QByteArray m_created;
};
