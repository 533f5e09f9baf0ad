// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Names are handled as characters, and a character is one Unicode code point:
// an emoji or a letter outside the Basic Multilingual Plane counts once, never
// as its two UTF-16 units. Positions are 1-based, as the rules count them.
namespace Text {

int Length(QStringView s);

// The UTF-16 offset of the character at the 0-based character index, or the
// end of s when s holds no more than index characters.
qsizetype Offset(QStringView s, qsizetype index);

// The first n characters (all of s when n is larger, nothing when n <= 0).
QString Left(QStringView s, int n);

// n characters from the 1-based position start; n < 0 means "to the end".
QString Mid(QStringView s, int start, int n = -1);

// The 1-based position of the first occurrence of find in s at or after the
// 1-based position from, or 0. An empty find is never found, and neither is
// an occurrence that would start or end inside a character.
int IndexOf(QStringView s, QStringView find, int from, Qt::CaseSensitivity cs);

// The UTF-16 offset of the first occurrence of find in s, code by code, at or
// after the UTF-16 offset from, or -1; an empty find is never found. An
// occurrence must start and end between characters. For a search without
// regard to case pass FoldKey of both texts: folding keeps every character's
// UTF-16 length, so the offsets hold for the unfolded texts too.
qsizetype Find(QStringView s, QStringView find, qsizetype from);

// Find without regard to case, under the same folding as SameText, without
// making folded copies of the texts.
qsizetype FindFolded(QStringView s, QStringView find, qsizetype from);

// The offset of the first surrogate at or after the character starting at
// from that is half of no pair, or -1. Such a half stands for a byte of a
// name that is not UTF-8 (PathBytes).
qsizetype NextLoneSurrogate(QStringView s, qsizetype from);

// Lower case, upper case and case folding as QString gives them (lower and
// upper case in full: "ß" in upper case is "SS"), except that every half of
// no pair stays as it is, where QString would put U+FFFD: a name keeps the
// bytes that no case belongs to.
QString ToLower(QStringView s);
QString ToUpper(QStringView s);
QString CaseFolded(QStringView s);

// text cut at every "\r\n", "\n" and "\r", in order. Every piece is a line,
// empty ones too: a text that ends with a line end gives a last, empty line.
QStringList Lines(QStringView text);

// The program's one case-insensitive equality (Unicode simple case folding).
bool SameText(QStringView a, QStringView b);

// A key for hashing under that equality: SameText(a, b) exactly when
// FoldKey(a) == FoldKey(b).
QString FoldKey(QStringView s);

} // namespace Text
