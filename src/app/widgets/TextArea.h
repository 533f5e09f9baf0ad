// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text field whose text is exactly what it was given, as a
// one-line field's is: names are made from it. The document behind the
// widget takes every kind of line break ("\n", "\r\n", "\r", U+2029) for a
// break between two blocks, and its plain-text export writes a no-break
// space as a blank and U+2028 as "\n". So the field reads its characters
// from the document as they stand and keeps apart how each break was
// written where it was given: by SetText, by typing, by a paste or a drop.
// A break that Return or Shift+Return makes is "\n".
//
// TextChange, like a one-line field's textChanged, is raised only when the
// text really changes, whether the user or the program changed it.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);

Q_SIGNALS:
    void TextChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // What is copied, cut or dragged is the text of the selection, exactly.
    QMimeData* createMimeDataFromSelection() const override;

private:
    void Follow(int position, int removed, int added);
    void Publish();
    QString Exact(qsizetype from, qsizetype to) const;

    QString m_raw;        // the document's characters, every break a U+2029
    QStringList m_breaks; // how each break of m_raw is written, in order
    QStringList m_coming; // how the breaks being put in are written
    QString m_text;
};
