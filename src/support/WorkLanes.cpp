// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkLanes.h"

#include <system_error>
#include <utility>

WorkLanes::WorkLanes(int lanes)
    : m_wanted(lanes)
{
}

WorkLanes::~WorkLanes()
{
    Wait();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_start.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

int WorkLanes::Lanes()
{
    if (!m_tried) {
        m_tried = true;
        // A thread the system refuses leaves its lanes to those it made.
        try {
            for (int lane = 0; lane < m_wanted; ++lane)
                m_threads.emplace_back(&WorkLanes::Serve, this, lane);
        } catch (const std::system_error&) {
        }
    }
    return int(m_threads.size());
}

void WorkLanes::Start(std::function<void(int lane)> work)
{
    Wait();
    const int lanes = Lanes();
    if (lanes == 0) {
        work(0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_work = std::move(work);
        m_running = lanes;
        ++m_job;
    }
    m_start.notify_all();
}

void WorkLanes::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_running == 0; });
}

void WorkLanes::Serve(int lane)
{
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_start.wait(lock, [&] { return m_stop || m_job != seen; });
            if (m_stop)
                return;
            seen = m_job;
        }
        // The job stays put until every lane is done with it.
        m_work(lane);
        bool last = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            last = --m_running == 0;
        }
        if (last)
            m_done.notify_all();
    }
}
