// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// File names and paths as text. A path is an absolute POSIX path; a folder's
// own path ends with "/", a file's does not, and the folder text of an item
// directly under "/" is empty.
namespace SupMisc {

// The last component; one trailing "/" is dropped first, so a folder's path
// gives the folder's name. A bare name comes back unchanged.
QString GetFileName(const QString& path);
// The same as a part of path, without a copy.
QStringView FileNameView(QStringView path);

// The UTF-16 offset of the "." that starts name's extension: the last ".",
// unless that is the first character. -1 when name has no extension.
// GetFileExt gives what follows it, RemoveFileExt what precedes it.
qsizetype ExtensionDot(QStringView name);

// The text after the last "."; empty when there is no "." or the last "." is
// the first character (".profile" has no extension).
QString GetFileExt(const QString& name);

// The text before the last "."; the whole name when GetFileExt gives nothing
// for the same reason.
QString RemoveFileExt(const QString& name);

// The trimmed name with its extension replaced by ext (added when it had
// none); an empty or blank name gives "".
QString ChangeFileExt(const QString& name, const QString& ext);

// The folder that holds path, ending with "/" unless stripSlash. Nothing is
// trimmed; one trailing "/" of a folder's path is dropped before the cut.
QString GetFolderName(const QString& path, bool stripSlash);

// The path of the folder that holds the item at path: GetFolderName without
// its trailing "/", and "/" for an item right under the root.
QString HoldingFolder(const QString& path);

// folder + "/" (unless folder already ends with "/") + name.
QString MakeFullFolderAndName(const QString& folder, const QString& name);

// 1-based position of the last character of s equal to the first character
// of c regardless of case, or 0.
qint32 LastPos(const QString& s, const QString& c, bool upperBoth);

// The digits of a non-negative whole number with "," between groups of three
// ("12,345"), whatever the user's locale.
QString Grouped(qint64 n);

// A size in kilobytes with "," between thousands and "." before at most two
// decimals, taken to the nearest hundredth (or to the nearest whole number
// without decimals), whatever the user's locale; no zero before the point
// (".49") and no trailing zero or point after it ("1.5", "2"). " KB" after it
// with withUnit. A size that comes to no digit (up to 5 bytes with decimals,
// below 512 bytes without) shows "0".
QString ToKB(qint64 bytes, bool decimals, bool withUnit);

// The number-field rule, how a number typed into a rule field is read:
// - blanks (spaces and tabs) before the number are skipped;
// - then an optional "+" or "-" and the ASCII digits that follow it; anything
//   after the digits ends the number ("3abc" reads 3, "1e5" reads 1);
// - a fraction is dropped toward zero ("2.5" reads 2, "-2.5" reads -2);
// - a number beyond the 32-bit range is held at the nearest limit;
// - a text that does not begin with a digit after the sign, the empty text
//   and ".5" among them, reads 0.
qint32 NumberFieldValue(const QString& text);

} // namespace SupMisc
