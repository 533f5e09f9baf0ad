// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

// Where "now" comes from, so that date tokens can be tested with a fixed time.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual QDateTime Now() const = 0;
};

// The local time. The preview reads it for every date token of every row, so
// the time zone's offset is looked up once per second, not once per reading.
class SystemClock final : public IClock
{
public:
    // The program's clock, for whoever has none of its own.
    static const IClock& Instance();

    QDateTime Now() const override;

private:
    mutable qint64 m_offsetSecond = -1;
    mutable int m_offset = 0;
};

// Where a time that only moves forward comes from, for what measures how
// long since something happened, so that a test can move it on at once.
class ITickClock
{
public:
    virtual ~ITickClock() = default;
    // Milliseconds since a fixed moment in the past; never goes back.
    virtual qint64 NowMs() const = 0;
};

// The system's monotonic clock, as QElapsedTimer reads it.
class SteadyClock final : public ITickClock
{
public:
    // The program's tick clock, for whoever has none of its own.
    static const ITickClock& Instance();

    qint64 NowMs() const override;
};
