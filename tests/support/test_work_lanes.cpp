// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkLanes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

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

} // namespace
