// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Clock.h"

#include <chrono>

const IClock& SystemClock::Instance()
{
    static const SystemClock clock;
    return clock;
}

QDateTime SystemClock::Now() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = ms / 1000;
    if (second != m_offsetSecond) {
        // A full local-time conversion reads the system's zone rules; the
        // offset it gives holds at least for the rest of this second.
        m_offset = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        m_offsetSecond = second;
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, m_offset);
}

const ITickClock& SteadyClock::Instance()
{
    static const SteadyClock clock;
    return clock;
}

qint64 SteadyClock::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
