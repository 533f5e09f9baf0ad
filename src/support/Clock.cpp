// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Clock.h"

QDateTime SystemClock::Now() const
{
    return QDateTime::currentDateTime();
}
