// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/TextArea.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr QChar BlockBreak = QChar::ParagraphSeparator;

// The line breaks of text, each as written, in the order in which they
// become breaks between blocks of the document: "\r\n" is one break, and so
// is each "\n", "\r" and U+2029, and each of the two marks of a frame, which
// a plain text has no use for.
QStringList BreaksOf(QStringView text)
{
    QStringList breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            breaks.append(QStringLiteral("\r\n"));
            ++i;
        } else if (c == u'\n' || c == u'\r' || c == BlockBreak || c == u'\uFDD0' || c == u'\uFDD1') {
            breaks.append(QString(QChar(c)));
        }
    }
    return breaks;
}

qsizetype BreakCount(QStringView raw)
{
    return raw.count(BlockBreak);
}

} // namespace

TextArea::TextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::Follow);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::Publish);
}

void TextArea::SetText(const QString& text)
{
    m_coming = BreaksOf(text);
    setPlainText(text);
    m_coming.clear();
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    // The widget puts U+2028 where Shift+Return breaks a line, which a name
    // would keep: the break is the "\n" that Return makes.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    if (!event->matches(QKeySequence::InsertParagraphSeparator))
        m_coming = BreaksOf(event->text());
    QPlainTextEdit::keyPressEvent(event);
    m_coming.clear();
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source != nullptr)
        m_coming = BreaksOf(source->text());
    QPlainTextEdit::insertFromMimeData(source);
    m_coming.clear();
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype from = std::min<qsizetype>(cursor.selectionStart(), m_raw.size());
    auto* mime = new QMimeData;
    mime->setText(Exact(from, std::clamp<qsizetype>(cursor.selectionEnd(), from, m_raw.size())));
    return mime;
}

// The document reports where its characters changed: from position on,
// removed of them gave way to added. Breaks that the change took away lose
// how they were written; those it made are written as the text being put in
// writes them, or as "\n".
void TextArea::Follow(int position, int removed, int added)
{
    const QString raw = document()->toRawText();
    const QStringView before(m_raw);
    const QStringView after(raw);
    // A change that reaches the end counts the document's closing break,
    // which its characters leave out.
    qsizetype from = std::clamp<qsizetype>(position, 0, std::min(before.size(), after.size()));
    qsizetype oldEnd = std::clamp<qsizetype>(qsizetype(position) + removed, from, before.size());
    qsizetype newEnd = std::clamp<qsizetype>(qsizetype(position) + added, from, after.size());
    const bool reportHolds = before.size() - oldEnd == after.size() - newEnd
                             && before.first(from) == after.first(from)
                             && before.sliced(oldEnd) == after.sliced(newEnd);
    if (!reportHolds) {
        from = 0;
        oldEnd = before.size();
        newEnd = after.size();
    }
    // What stayed the same at either end of the change did not change (a
    // change of format alone changes nothing), unless a text is being put
    // in: then every break of it is one of its own.
    if (!reportHolds || m_coming.isEmpty()) {
        while (from < oldEnd && from < newEnd && before[from] == after[from])
            ++from;
        while (oldEnd > from && newEnd > from && before[oldEnd - 1] == after[newEnd - 1]) {
            --oldEnd;
            --newEnd;
        }
    }
    const qsizetype first = BreakCount(before.first(from));
    m_breaks.remove(first, BreakCount(before.sliced(from, oldEnd - from)));
    const qsizetype made = BreakCount(after.sliced(from, newEnd - from));
    for (qsizetype i = 0; i < made; ++i)
        m_breaks.insert(first + i, m_coming.isEmpty() ? QStringLiteral("\n") : m_coming.takeFirst());
    m_raw = raw;
}

void TextArea::Publish()
{
    QString text = Exact(0, m_raw.size());
    if (text == m_text)
        return;
    m_text = std::move(text);
    Q_EMIT TextChange();
}

QString TextArea::Exact(qsizetype from, qsizetype to) const
{
    qsizetype index = BreakCount(QStringView(m_raw).first(from));
    QString text;
    text.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        if (m_raw[i] == BlockBreak)
            text += m_breaks.value(index++, QStringLiteral("\n"));
        else
            text += m_raw[i];
    }
    return text;
}
