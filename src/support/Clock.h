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

class SystemClock final : public IClock
{
public:
    QDateTime Now() const override;
};
