// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What a user may not do (write a read-only file, enter a locked folder) is
// tested also when the tests run as root, as CI runs them: the work runs in
// a child process that gave up root's rights for those of an unprivileged
// user ("nobody"). Run by any other user, the child keeps that user.
namespace OtherUser {

// Gives path, and everything below it, to the unprivileged user, so that the
// child can reach it and the owner's permission bits are the ones that bind
// it. Nothing to do when the tests do not run as root. False on a failure.
bool Own(const QString& path);

// Runs work in a child process as the unprivileged user and gives back what
// it returned. The child's own checks would be lost with it: work reports
// through its result, and the test checks that. Nothing, and a failure of
// the test, when the child could not give up root's rights or did not end
// normally.
std::optional<QByteArray> Run(const std::function<QByteArray()>& work);

// A step for a child process that is about to run a program (a QProcess's
// child modifier): it gives up root's rights for those of the unprivileged
// user, for good, and ends the child when it cannot. It calls only what may
// be called between fork and exec.
std::function<void()> DropInChild();

} // namespace OtherUser
