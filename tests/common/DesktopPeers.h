// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FakeFileManager.h"
#include "common/FakePrograms.h"

#include <gtest/gtest.h>

// The real peers of the desktop services for one test process: a private
// session bus on which a test can put a FakeFileManager, and a PATH made of
// stand-in programs alone, "xdg-open" among them. They must live as long as
// the process: Qt keeps its session bus connection and the xdg-open it found
// for good. Register the environment once per test program:
//   const auto* const kPeers = ::testing::AddGlobalTestEnvironment(new DesktopPeersEnvironment);
class DesktopPeersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

struct DesktopPeers
{
    PrivateSessionBus bus;
    FakePrograms programs;
};

// The peers set up by DesktopPeersEnvironment; nullptr outside its life.
DesktopPeers* Peers();

// Whether the platform in use can open URLs at all: offscreen cannot, so the
// tests that need it skip there and run under a virtual X display instead.
bool PlatformOpensUrls();
