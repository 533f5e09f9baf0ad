// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkLanes.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Whether the calling thread is one of the pool's.
thread_local bool t_inPool = false;

// The program's one pool of lane threads, shared by every WorkLanes. It is
// a pool of its own, not Qt's QThreadPool, which is no faster for these jobs
// of a few milliseconds but cannot tell that the system refused it a thread:
// the lanes handed to that thread would never run, and the preview would
// wait for them for good. Here a refused thread leaves the lanes to the
// threads there are, or to the thread that starts the job.
class LanePool
{
public:
    static LanePool& Instance()
    {
        static LanePool pool;
        return pool;
    }

    LanePool(const LanePool&) = delete;
    LanePool& operator=(const LanePool&) = delete;

    ~LanePool()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_ready.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Makes threads up to wanted where there are fewer, and gives how many
    // of them a job may take, fewer than wanted where the system refused
    // one.
    int Grow(int wanted)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        try {
            while (int(m_threads.size()) < wanted)
                m_threads.emplace_back(&LanePool::Serve, this);
        } catch (const std::system_error&) {
        }
        return std::min(wanted, int(m_threads.size()));
    }

    // Hands lanes [0, count) of lane to the pool's threads, each lane to the
    // first thread free.
    void Run(const std::function<void(int)>& lane, int count)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (int i = 0; i < count; ++i)
                m_tasks.push_back(Task{&lane, i});
        }
        m_ready.notify_all();
    }

private:
    LanePool() = default;

    void Serve()
    {
        t_inPool = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            const Task task = m_tasks.front();
            m_tasks.pop_front();
            lock.unlock();
            (*task.lane)(task.index);
            lock.lock();
        }
    }

    // One lane of a job; the job's lane function outlives it.
    struct Task
    {
        const std::function<void(int)>* lane;
        int index;
    };

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Task> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};

} // namespace

WorkLanes::WorkLanes(int lanes)
    : m_wanted(std::max(lanes, 0))
    , m_lane([this](int lane) { Run(lane); })
{
}

WorkLanes::~WorkLanes()
{
    WaitForLanes();
}

int WorkLanes::Lanes()
{
    if (m_lanes < 0)
        m_lanes = m_wanted == 0 ? 0 : LanePool::Instance().Grow(m_wanted);
    return m_lanes;
}

void WorkLanes::Start(std::function<void(int lane)> work)
{
    assert(!t_inPool);
    Wait();
    const int lanes = Lanes();
    if (lanes == 0) {
        work(0);
        return;
    }
    m_work = std::move(work);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_running = lanes;
    }
    LanePool::Instance().Run(m_lane, lanes);
}

void WorkLanes::Wait()
{
    WaitForLanes();
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void WorkLanes::Finish(const std::function<void()>& ownPart)
{
    try {
        ownPart();
    } catch (...) {
        WaitForLanes();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = nullptr;
        throw;
    }
    Wait();
}

void WorkLanes::Run(int lane)
{
    // Nothing may leave a pool thread: there it would end the program.
    try {
        m_work(lane);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
    }
    // Told under the lock: once the waiting thread sees the count reach
    // zero, it may end these lanes, which this lane touches no more.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_running == 0)
        m_done.notify_all();
}

void WorkLanes::WaitForLanes()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_running == 0; });
}
