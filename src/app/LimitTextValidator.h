// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

class QLineEdit;

// Keeps what the user types into a field to a number of characters (code
// points), while the program may still set a longer text. Typing into a
// longer text is refused but shortening it is not, so the user is never stuck.
class LimitTextValidator : public QValidator
{
    Q_OBJECT

public:
    LimitTextValidator(int limit, QLineEdit* field);

    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    int m_currentLength = 0;
};
