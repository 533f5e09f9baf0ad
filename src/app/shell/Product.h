// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The product's own addresses and notice, kept in one place: the About
// window and the Help menu's "Website" share them.
namespace Product {

inline QString SupportEmail()
{
    return QStringLiteral("support@tessivar.org");
}

// In the form the desktop's URL service accepts as it is.
inline QString WebSite()
{
    return QStringLiteral("https://tessivar.org");
}

inline QString Copyright()
{
    return QStringLiteral("Copyright © 2026 The Tessivar Rename developers");
}

} // namespace Product
