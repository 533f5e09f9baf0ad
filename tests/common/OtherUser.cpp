// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OtherUser.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OtherUser {
namespace {

// The child's exit status when it could not become the other user.
constexpr int kNotDropped = 97;

struct User
{
    uid_t uid;
    gid_t gid;
};

User Unprivileged()
{
    // The entry getpwnam returns may be overwritten by a later lookup, so the two ids are copied
    // out at once.
    if (const passwd* nobody = ::getpwnam("nobody"))
        return {nobody->pw_uid, nobody->pw_gid};
    // Without a passwd entry for nobody both ids take this fixed number, which is not 0, so Drop
    // still leaves root.
    return {65534, 65534};
}

bool Drop(const User& user)
{
    // The order matters: clearing the groups and setting the group id need root's rights, which
    // setuid gives up, so setuid comes last.
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
        return false;
    // For good: root's rights cannot come back.
    return ::geteuid() == user.uid && ::setuid(0) != 0;
}

bool Chown(const QString& path, const User& user)
{
    // lchown changes a link itself, so the owner of a link's target, perhaps outside the tree,
    // stays as it was.
    return ::lchown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
}

} // namespace

bool Own(const QString& path)
{
    if (::geteuid() != 0)
        return true;
    const User user = Unprivileged();
    if (!Chown(path, user))
        return false;
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        if (!Chown(entries.next(), user))
            return false;
    }
    return true;
}

std::optional<QByteArray> Run(const std::function<QByteArray()>& work)
{
    int ends[2];
    // With O_CLOEXEC a program started by work does not inherit the write end, which would hold
    // back the end of input in the parent.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return std::nullopt;
    }
    // Nothing buffered may be written twice, by the child too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        ADD_FAILURE() << "no child process";
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        if (::geteuid() == 0 && !Drop(Unprivileged()))
            ::_exit(kNotDropped);
        const QByteArray result = work();
        for (qsizetype sent = 0; sent < result.size();) {
            // A write may take just a part or be interrupted; sent moves on by what was taken and
            // by nothing after EINTR.
            const ssize_t written = ::write(ends[1], result.constData() + sent, size_t(result.size() - sent));
            if (written < 0 && errno != EINTR)
                ::_exit(1);
            sent += written > 0 ? written : 0;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray result;
    char buffer[4096];
    // The pipe is emptied before waitpid: a child whose result is larger than the pipe holds would
    // block in write and not end while the parent waited for it.
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got > 0)
            result.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << (WIFEXITED(status) && WEXITSTATUS(status) == kNotDropped
                              ? "the child could not give up root's rights"
                              : "the child did not end normally");
        return std::nullopt;
    }
    return result;
}

std::function<void()> DropInChild()
{
    // The user is looked up here: the lookup may take locks that another
    // thread of the parent held when it forked.
    const User user = Unprivileged();
    // The ids are captured by value, since user is gone when the step runs.
    return [user] {
        if (::geteuid() == 0 && !Drop(user))
            ::_exit(kNotDropped);
    };
}

} // namespace OtherUser
