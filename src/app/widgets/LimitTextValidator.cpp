// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/LimitTextValidator.h"

#include "support/Text.h"

// Judges the whole text an edit would leave: a length equal to the limit passes, one more is
// refused.
LimitTextValidator::LimitTextValidator(int limit, QObject* parent)
    : QValidator(parent)
    , m_limit(limit)
{
}

QValidator::State LimitTextValidator::validate(QString& input, int&) const
{
    return Text::Length(input) <= m_limit ? Acceptable : Invalid;
}
