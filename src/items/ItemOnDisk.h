// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct ItemOnDisk
{
    bool isFolder = false;
};

// The item at path, or nothing when no item can be found there.
std::optional<ItemOnDisk> LookUpItem(const QString& path);
