// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FakeFileManager.h"
#include "common/FakePrograms.h"

#include <gtest/gtest.h>

// The real peers of the desktop services for one test process: a private
// session bus on which a test can put a FakeFileManager, and a PATH made of
// stand-in programs alone, "xdg-open" among them. They must live as long as
// the process: Qt keeps its session bus connection and the xdg-open it found
// for good. Each test file that needs them registers them, once per program
// however many files do:
//   const auto* const kPeers = UseDesktopPeers();
class DesktopPeersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

const ::testing::Environment* UseDesktopPeers();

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
