// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the program's start, its documents and its end share:
// a clean home for every test, the preferences file read back line by line,
// and the modal windows answered as a user would.
#pragma once

#include "support/Folders.h"
#include "support/SupPrefs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

// The preferences file, whether or not it exists.
inline QString PrefsPath()
{
    return Folders::Preferences() + SupPrefs::PrefsNameFor(Folders::ExecutableName());
}

// The preferences file's lines, in order; none when it is missing.
inline QStringList PrefsLines()
{
    QFile file(PrefsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline void WritePrefs(const QStringList& lines)
{
    QDir().mkpath(Folders::Preferences());
    QFile file(PrefsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join(u'\n').toUtf8() + '\n');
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

// Pushes, in order, the named button of each modal window that comes up and
// notes each window's class. A window beyond the answers given fails the test
// and is closed.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QStringList buttons)
        : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(5);
    }

    QStringList Seen() const { return m_seen; }

private:
    void Answer()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == m_answered || !dialog->isVisible())
            return;
        m_answered = dialog;
        m_seen.append(QString::fromLatin1(dialog->metaObject()->className()));
        if (m_buttons.isEmpty()) {
            ADD_FAILURE() << "unexpected window " << m_seen.last().toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        const QString name = m_buttons.takeFirst();
        auto* button = dialog->findChild<QAbstractButton*>(name);
        if (button == nullptr) {
            ADD_FAILURE() << "no button " << name.toStdString();
            dialog->done(QDialog::Rejected);
            return;
        }
        button->click();
    }

    QStringList m_buttons;
    QStringList m_seen;
    QPointer<QDialog> m_answered;
    QTimer m_timer;
};
