// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run the lanes of one job at a time while the thread
// that started it goes on with other work. The threads are made when first
// needed and kept from one job to the next, so that a job of a few
// milliseconds is worth handing out.
class WorkLanes
{
public:
    explicit WorkLanes(int lanes);
    WorkLanes(const WorkLanes&) = delete;
    WorkLanes& operator=(const WorkLanes&) = delete;
    // Waits for the job under way.
    ~WorkLanes();

    // The lanes a job runs on: fewer than asked for where the system could
    // not make a thread. With none, a job runs on the calling thread.
    int Lanes();

    // Starts work(lane) for every lane, each on a thread of its own, after
    // waiting for the job before.
    void Start(std::function<void(int lane)> work);
    // Returns once every lane of the job started last is done.
    void Wait();

private:
    void Serve(int lane);

    int m_wanted;
    bool m_tried = false;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    std::function<void(int)> m_work;
    std::uint64_t m_job = 0; // counts the jobs handed out
    int m_running = 0;       // the lanes of the current job not yet done
    bool m_stop = false;
};
