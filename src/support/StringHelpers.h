// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Small text functions of the rename rules and the undo. Lengths count
// characters (code points); every case-insensitive comparison is
// Text::SameText.
namespace Globals {

// True when the lowest bit of n is set: negative odd numbers are odd too.
bool Odd(qint32 n);

// Same length and equal character by character, by code when caseSensitive.
bool SameString(const QString& a, const QString& b, bool caseSensitive);

// source with every occurrence of find, found left to right without overlap,
// replaced by replacement. An empty find matches nowhere; the inserted text is
// never searched again.
QString ReplaceWith(const QString& source, const QString& find, const QString& replacement,
                    bool caseSensitive);

// The search ReplaceWith makes for one text, set up once for many sources.
class Occurrences
{
public:
    // find must outlive the search.
    Occurrences(QStringView find, bool caseSensitive);

    // The UTF-16 offset of the first occurrence in source at or after the
    // UTF-16 offset from, or -1. An occurrence spans find's UTF-16 length in
    // source, with or without regard to case.
    qsizetype Next(QStringView source, qsizetype from) const;

    // Hands append, in order, the pieces of source with every occurrence
    // replaced by replacement; the occurrences are found in source as it is,
    // never in what a replacement made. False, with nothing handed, when
    // source holds none.
    template <typename Append>
    bool Replace(QStringView source, QStringView replacement, Append append) const
    {
        qsizetype at = Next(source, 0);
        if (at < 0)
            return false;
        qsizetype copied = 0;
        for (; at >= 0; at = Next(source, copied)) {
            append(source.sliced(copied, at - copied));
            append(replacement);
            copied = at + m_find.size();
        }
        append(source.sliced(copied));
        return true;
    }

private:
    QStringView m_find;
    bool m_plain; // a search code for code finds the same
};

// s brought to n characters with copies of the first character of pad put
// after s (PadLeft: the text stays on the left) or before s (PadRight).
QString PadLeft(const QString& s, const QString& pad, qint32 n);
QString PadRight(const QString& s, const QString& pad, qint32 n);

// s with its first character in upper case; with lowerRest the rest is put in
// lower case first. A half of no pair stays as it is (Text::ToUpper).
QString CapitaliseFirst(const QString& s, bool lowerRest);

} // namespace Globals
