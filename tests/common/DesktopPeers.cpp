// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopPeers.h"

#include <QGuiApplication>

#include <memory>

namespace {

const QString kXdgOpen = QStringLiteral("xdg-open");

std::unique_ptr<DesktopPeers>& Instance()
{
    static std::unique_ptr<DesktopPeers> peers;
    return peers;
}

// The cases of a program may run one after another in one process: each
// leaves the stand-in programs as it found them.
class PeersReset : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (Instance())
            Instance()->programs.KeepOnly({kXdgOpen});
    }
};

} // namespace

void DesktopPeersEnvironment::SetUp()
{
    auto peers = std::make_unique<DesktopPeers>();
    // A failed assertion returns from SetUp at once, so Instance() stays empty and Peers() gives
    // nullptr.
    ASSERT_TRUE(peers->bus.IsRunning()) << peers->bus.Error().toStdString();
    ASSERT_TRUE(peers->programs.IsValid());
    ASSERT_TRUE(peers->programs.Add(kXdgOpen));
    peers->bus.UseAsSessionBus();
    peers->programs.UseAsPath();
    Instance() = std::move(peers);
}

void DesktopPeersEnvironment::TearDown()
{
    Instance().reset();
}

const ::testing::Environment* UseDesktopPeers()
{
    // The static's initializer runs once however often this is called, so there is one listener
    // and one environment. GoogleTest takes ownership of both.
    static const auto* const environment = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new PeersReset);
        return ::testing::AddGlobalTestEnvironment(new DesktopPeersEnvironment);
    }();
    return environment;
}

DesktopPeers* Peers()
{
    return Instance().get();
}

bool PlatformOpensUrls()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}
