// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TextArea.h"

// Filters textChanged against the last text kept, which is replaced before TextChange goes out so
// that nested edits compare correctly.
TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QString text = toPlainText();
        if (text == m_text)
            return;
        m_text = std::move(text);
        Q_EMIT TextChange();
    });
}
