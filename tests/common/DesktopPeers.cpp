// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopPeers.h"

#include <QGuiApplication>

#include <memory>

namespace {

std::unique_ptr<DesktopPeers>& Instance()
{
    static std::unique_ptr<DesktopPeers> peers;
    return peers;
}

} // namespace

void DesktopPeersEnvironment::SetUp()
{
    auto peers = std::make_unique<DesktopPeers>();
    ASSERT_TRUE(peers->bus.IsRunning()) << peers->bus.Error().toStdString();
    ASSERT_TRUE(peers->programs.IsValid());
    ASSERT_TRUE(peers->programs.Add(QStringLiteral("xdg-open")));
    peers->bus.UseAsSessionBus();
    peers->programs.UseAsPath();
    Instance() = std::move(peers);
}

void DesktopPeersEnvironment::TearDown()
{
    Instance().reset();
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
