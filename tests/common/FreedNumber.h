// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Another program deletes the item at path and makes a new file holding
// content there, which the file system gives the deleted item's inode number
// (ext4 hands a freed number out again at once). New files are made beside it
// until one gets that number, so that a test never passes by luck with
// another number; the others go again. False, with the reason in why, when
// none of them got it.
bool ReplaceOnFreedNumber(const QString& path, const QByteArray& content, QString* why);
