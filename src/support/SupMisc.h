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

// The text after the last "."; empty when there is no "." or the last "." is
// the first character (".profile" has no extension).
QString GetFileExt(const QString& name);

// The text before the last "."; the whole name when GetFileExt gives nothing
// for the same reason.
QString RemoveFileExt(const QString& name);

// The trimmed name with its extension replaced by ext (added when it had
// none); an empty or blank name gives "".
QString ChangeFileExt(const QString& name, const QString& ext);

// The folder that holds path, ending with "/" unless stripSlash. The path is
// trimmed first; one trailing "/" of a folder's path is dropped before the
// cut.
QString GetFolderName(const QString& path, bool stripSlash);

// folder + "/" (unless folder already ends with "/") + name.
QString MakeFullFolderAndName(const QString& folder, const QString& name);

// 1-based position of the last character of s equal to the first character
// of c regardless of case, or 0.
qint32 LastPos(const QString& s, const QString& c, bool upperBoth);

// A size in kilobytes with "," between thousands and "." before at most two
// decimals (or none without decimals), whatever the user's locale; " KB" after
// it with withUnit. Sizes too small for a digit show "0".
QString ToKB(qint64 bytes, bool decimals, bool withUnit);

// The number-field rule: the decimal number at the start of text (leading
// blanks skipped, an optional sign, digits, an optional fraction that is
// dropped toward zero), held at the 32-bit limits; 0 when text does not begin
// with a number.
qint32 NumberFieldValue(const QString& text);

} // namespace SupMisc
