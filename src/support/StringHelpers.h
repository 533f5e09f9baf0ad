// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

// s brought to n characters with copies of the first character of pad put
// after s (PadLeft: the text stays on the left) or before s (PadRight).
QString PadLeft(const QString& s, const QString& pad, qint32 n);
QString PadRight(const QString& s, const QString& pad, qint32 n);

// s with its first character in upper case; with lowerRest the rest is put in
// lower case first.
QString CapitaliseFirst(const QString& s, bool lowerRest);

} // namespace Globals
