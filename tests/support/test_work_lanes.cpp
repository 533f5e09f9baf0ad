// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkLanes.h"

#include "common/CaseName.h"
#include "common/OtherUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int Lanes = 4;

// How often each lane ran, and whether any ran on the thread that started it.
struct Runs
{
    std::array<std::atomic<int>, Lanes> byLane{};
    std::atomic<bool> onCaller{false};

    std::function<void(int)> Job(std::thread::id caller)
    {
        return [this, caller](int lane) {
            byLane[size_t(lane)].fetch_add(1);
            if (std::this_thread::get_id() == caller)
                onCaller = true;
        };
    }
};

TEST(WorkLanes, EveryLaneRunsOnceAJobOnAThreadOfItsOwn)
{
    WorkLanes lanes(Lanes);
    ASSERT_EQ(lanes.Lanes(), Lanes);
    Runs runs;
    for (int job = 1; job <= 50; ++job) {
        lanes.Start(runs.Job(std::this_thread::get_id()));
        lanes.Wait();
        for (int lane = 0; lane < Lanes; ++lane)
            ASSERT_EQ(runs.byLane[size_t(lane)].load(), job) << "lane " << lane;
    }
    EXPECT_FALSE(runs.onCaller.load());
}

TEST(WorkLanes, AJobStartsOnlyOnceTheOneBeforeIsDone)
{
    WorkLanes lanes(Lanes);
    Runs first;
    std::array<int, Lanes> seen{};
    lanes.Start(first.Job(std::this_thread::get_id()));
    lanes.Start([&](int lane) {
        int done = 0;
        for (const std::atomic<int>& runs : first.byLane)
            done += runs.load();
        seen[size_t(lane)] = done;
    });
    lanes.Wait();
    for (int lane = 0; lane < Lanes; ++lane)
        EXPECT_EQ(seen[size_t(lane)], Lanes) << "lane " << lane;
}

TEST(WorkLanes, AJobNotWaitedForIsDoneBeforeTheLanesGo)
{
    Runs runs;
    {
        WorkLanes lanes(Lanes);
        lanes.Start(runs.Job(std::this_thread::get_id()));
    }
    for (int lane = 0; lane < Lanes; ++lane)
        EXPECT_EQ(runs.byLane[size_t(lane)].load(), 1) << "lane " << lane;
}

TEST(WorkLanes, WithoutLanesAJobRunsOnTheCallingThread)
{
    WorkLanes lanes(0);
    EXPECT_EQ(lanes.Lanes(), 0);
    Runs runs;
    lanes.Start(runs.Job(std::this_thread::get_id()));
    lanes.Wait();
    EXPECT_EQ(runs.byLane[0].load(), 1);
    EXPECT_TRUE(runs.onCaller.load());
}

// A system that refuses the pool every thread still gets each job done, on
// the thread that starts it. The pool is tried in a process of its own, in
// which no thread of it was made before, as a user allowed no more
// processes: root gets threads past any such limit.
TEST(WorkLanes, WhereTheSystemRefusesThreadsAJobRunsOnTheCallingThread)
{
    const auto refused = [] {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            return QByteArray("the limit could not be set");
        WorkLanes lanes(Lanes);
        Runs runs;
        lanes.Start(runs.Job(std::this_thread::get_id()));
        lanes.Wait();
        return QByteArray::number(lanes.Lanes()) + " lanes, lane 0 ran "
               + QByteArray::number(runs.byLane[0].load())
               + (runs.onCaller.load() ? " time on the calling thread" : " time on a thread of the pool");
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QByteArray got = OtherUser::Run(refused).value_or("no answer from the other user");
            std::fprintf(stderr, "%s\n", got.constData());
            std::_Exit(got == "0 lanes, lane 0 ran 1 time on the calling thread" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// A job's lanes that throw, in the order they were asked to.
struct ThrowCase
{
    const char* name;
    std::vector<int> throwing;
};

void PrintTo(const ThrowCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string LaneMessage(int lane)
{
    return "lane " + std::to_string(lane);
}

class ThrowingLanes : public testing::TestWithParam<ThrowCase>
{
protected:
    bool Throws(int lane) const
    {
        const std::vector<int>& throwing = GetParam().throwing;
        return std::find(throwing.begin(), throwing.end(), lane) != throwing.end();
    }

    // Whether message is that of a lane that throws.
    bool OfAThrowingLane(const std::string& message) const
    {
        const std::vector<int>& throwing = GetParam().throwing;
        return std::any_of(throwing.begin(), throwing.end(),
                           [&](int lane) { return message == LaneMessage(lane); });
    }

    // A job in which the lanes of the case throw once they have counted.
    std::function<void(int)> Job()
    {
        return [this](int lane) {
            m_runs.byLane[size_t(lane)].fetch_add(1);
            if (Throws(lane))
                throw std::runtime_error(LaneMessage(lane));
        };
    }

    // Which lane's exception came back from wait, "" when none did.
    static std::string Caught(const std::function<void()>& wait)
    {
        try {
            wait();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }

    void ExpectEveryLaneRan(int times)
    {
        for (int lane = 0; lane < Lanes; ++lane)
            EXPECT_EQ(m_runs.byLane[size_t(lane)].load(), times) << "lane " << lane;
    }

    Runs m_runs;
};

// A lane that throws ends its own work: the others run theirs, the waiting
// thread gets the exception once, and the next job runs on every lane.
TEST_P(ThrowingLanes, WaitBringsTheExceptionBackAndTheLanesGoOn)
{
    WorkLanes lanes(Lanes);
    lanes.Start(Job());
    const std::string caught = Caught([&] { lanes.Wait(); });
    EXPECT_TRUE(OfAThrowingLane(caught)) << caught;
    ExpectEveryLaneRan(1);
    EXPECT_EQ(Caught([&] { lanes.Wait(); }), "");

    lanes.Start(m_runs.Job(std::this_thread::get_id()));
    lanes.Wait();
    ExpectEveryLaneRan(2);
}

// The calling thread's own part throwing is what comes back; the lanes are
// done by then, and their exceptions do not come back later.
TEST_P(ThrowingLanes, FinishWaitsForTheLanesWhenTheOwnPartThrows)
{
    WorkLanes lanes(Lanes);
    lanes.Start(Job());
    const std::string caught = Caught([&] { lanes.Finish([] { throw std::runtime_error("own part"); }); });
    EXPECT_EQ(caught, "own part");
    ExpectEveryLaneRan(1);
    EXPECT_EQ(Caught([&] { lanes.Wait(); }), "");
}

TEST_P(ThrowingLanes, FinishBringsTheLanesExceptionBackAfterTheOwnPart)
{
    WorkLanes lanes(Lanes);
    lanes.Start(Job());
    bool ownPartRan = false;
    const std::string caught = Caught([&] { lanes.Finish([&] { ownPartRan = true; }); });
    EXPECT_TRUE(ownPartRan);
    EXPECT_TRUE(OfAThrowingLane(caught)) << caught;
    ExpectEveryLaneRan(1);
}

// Lanes that end without anyone waiting for their exception leave nothing
// behind that ends the program.
TEST_P(ThrowingLanes, AnExceptionNotWaitedForIsDropped)
{
    {
        WorkLanes lanes(Lanes);
        lanes.Start(Job());
    }
    ExpectEveryLaneRan(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingLanes,
                         testing::Values(ThrowCase{"OneLane", {Lanes - 1}},
                                         ThrowCase{"EveryOtherLane", {0, 2}},
                                         ThrowCase{"EveryLane", {0, 1, 2, 3}}),
                         CaseName<ThrowCase>);

// Lanes of several users run on one pool of threads: no more threads than
// the most lanes a job asks for (no test of this program asks for more than
// Lanes), not a set of threads for each user.
TEST(WorkLanes, LanesOfSeveralUsersShareOnePool)
{
    WorkLanes preview(Lanes - 1);
    WorkLanes lookups(Lanes);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto job = [&](int) {
        const std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
    };
    for (int round = 0; round < 50; ++round) {
        preview.Start(job);
        lookups.Start(job);
        preview.Wait();
        lookups.Wait();
    }
    EXPECT_LE(threads.size(), size_t(Lanes));
}

} // namespace
