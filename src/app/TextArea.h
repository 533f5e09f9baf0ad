// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// A multi-line text field whose TextChange signal, like a one-line field's
// textChanged, is raised only when the text really changes, whether the user
// or the program changed it.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

Q_SIGNALS:
    void TextChange();

private:
    QString m_text;
};
