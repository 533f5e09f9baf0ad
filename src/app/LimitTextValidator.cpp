// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LimitTextValidator.h"

#include "support/Text.h"

#include <QLineEdit>

#include <algorithm>

// Follows the field's text length through its change signal, which gives validate the ceiling for
// a text already over the limit.
LimitTextValidator::LimitTextValidator(int limit, QLineEdit* field)
    : QValidator(field)
    , m_limit(limit)
    , m_currentLength(Text::Length(field->text()))
{
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_currentLength = Text::Length(text); });
}

QValidator::State LimitTextValidator::validate(QString& input, int&) const
{
    // With limit 5 and 8 characters present, 7 pass, 9 do not.
    return Text::Length(input) <= std::max(m_limit, m_currentLength) ? Acceptable : Invalid;
}
