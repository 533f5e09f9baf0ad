// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the program's start, its documents, its end and its
// preferences share: a clean home for every test, the preferences file
// written and read back, and the modal windows answered as a user would.
#pragma once

#include "app/ModalAnswerers.h"

#include "common/FileBytes.h"
#include "support/Folders.h"
#include "support/SupPrefs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// The preferences file, whether or not it exists.
inline QString PrefsPath()
{
    return Folders::Preferences() + SupPrefs::PrefsNameFor(Folders::ExecutableName());
}

// The preferences file's lines, in order; none when it is missing.
inline QStringList PrefsLines()
{
    QStringList lines = QString::fromUtf8(Bytes(PrefsPath())).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Makes the preferences file hold exactly these bytes.
inline void WritePrefsBytes(const QByteArray& content)
{
    QDir().mkpath(Folders::Preferences());
    WriteBytes(PrefsPath(), content);
}

inline void WritePrefs(const QStringList& lines)
{
    WritePrefsBytes(lines.join(u'\n').toUtf8() + '\n');
}

// Handles what a closing step queued (the quit it asks for), so that it
// cannot close the next test's window.
inline void FlushQueuedQuit()
{
    QCoreApplication::processEvents();
}

// Takes away what an earlier test left: the preferences file and the
// Documents folder with the rule set and the saved item list.
inline void ClearHome()
{
    QFile::remove(PrefsPath());
    if (!Folders::Documents().isEmpty())
        QDir(Folders::Documents()).removeRecursively();
}
