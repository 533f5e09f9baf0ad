// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Keeps what the user types into a field to a number of characters (code
// points, so an emoji counts once). Unlike a maximum length it leaves a
// longer text set by the program as it is.
class LimitTextValidator : public QValidator
{
    Q_OBJECT

public:
    LimitTextValidator(int limit, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
};
