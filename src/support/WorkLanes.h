// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

// The lanes of one job at a time: work(lane) for every lane, each on a
// thread of the program's one pool of lane threads, while the thread that
// started the job goes on with other work. The pool makes its threads when
// a job first needs them and keeps them from one job to the next, so that a
// job of a few milliseconds is worth handing out.
//
// A lane never touches a QObject: it makes, deletes, moves, connects,
// signals or posts events to none, and calls none of Qt's members of one,
// be it a widget or a model. It reads and writes only plain data that the
// thread that started the job holds still until the job is done. Where a
// QObject keeps that data (the "Rename" cells of the item list's rows), the
// lane stores into it through a member that only stores, and the thread that
// started the job tells of the change once the job is done. A QObject
// belongs to the thread that made it, and the pool's threads run no event
// loop that could serve one. Nor does a lane start a job of its own: the
// pool's threads could all end up waiting.
//
// A lane that throws ends its own work only: the other lanes go on, and the
// exception comes back to the thread that waits for the job.
class WorkLanes
{
public:
    explicit WorkLanes(int lanes);
    WorkLanes(const WorkLanes&) = delete;
    WorkLanes& operator=(const WorkLanes&) = delete;
    // Waits for the job under way; an exception of it that no one waited for
    // is dropped.
    ~WorkLanes();

    // The lanes a job runs on: fewer than asked for where the system could
    // not make a thread. With none, a job runs on the calling thread.
    int Lanes();

    // Starts work(lane) for every lane on the pool's threads, which take the
    // lanes side by side, after waiting for the job before (whose exception
    // then comes out of here, and the new job does not start).
    void Start(std::function<void(int lane)> work);
    // Returns once every lane of the job started last is done, and rethrows
    // the first exception that one of them threw, once.
    void Wait();
    // Runs ownPart on the calling thread, then waits for the lanes, also
    // when ownPart threw, as the lanes may use what ownPart's caller holds.
    // ownPart's exception comes back first, else the lanes' as from Wait.
    void Finish(const std::function<void()>& ownPart);

private:
    void Run(int lane);
    void WaitForLanes();

    int m_wanted;
    int m_lanes = -1; // not known until a job first asks
    std::function<void(int)> m_work;
    const std::function<void(int)> m_lane; // Run, as the pool calls it
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_running = 0;            // the lanes of the current job not yet done
    std::exception_ptr m_failure; // the first exception a lane of it threw
};
