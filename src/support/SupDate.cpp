// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SupDate.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace SupDate {
namespace {

const std::array<const char16_t*, 7> DayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                 u"Thursday", u"Friday", u"Saturday"};

const std::array<const char16_t*, 12> MonthNames = {u"January",   u"February", u"March",    u"April",
                                                    u"May",       u"June",     u"July",     u"August",
                                                    u"September", u"October",  u"November", u"December"};

QString Named(const char16_t* name, bool shortName)
{
    const QString full = QString::fromUtf16(name);
    return shortName ? full.left(3) : full;
}

// A date or time format taken apart as Qt reads it: fields (a run of one
// letter, or "AP" and its spellings), quoted text, and the other text
// between them, each as written.
struct Piece
{
    enum Kind { Field, Quoted, Other } kind;
    QString text;
};

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::vector<Piece> Pieces(QStringView format)
{
    std::vector<Piece> pieces;
    const qsizetype size = format.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        Piece::Kind kind = Piece::Other;
        if (c == u'\'') {
            // Up to the closing quote; two quotes stand for one.
            kind = Piece::Quoted;
            while (end < size && (format[end] != u'\'' || (end + 1 < size && format[end + 1] == u'\'')))
                end += format[end] == u'\'' ? 2 : 1;
            end = std::min(end + 1, size);
        } else if (IsAsciiLetter(c)) {
            kind = Piece::Field;
            if ((c == u'A' || c == u'a') && end < size && (format[end] == u'P' || format[end] == u'p'))
                ++end;
            else
                while (end < size && format[end] == c)
                    ++end;
        } else {
            while (end < size && format[end] != u'\'' && !IsAsciiLetter(format[end]))
                ++end;
        }
        pieces.push_back({kind, format.sliced(i, end - i).toString()});
        i = end;
    }
    return pieces;
}

// The characters that join a dropped field to its neighbours.
struct Joints
{
    QStringView before; // at the end of the text before it
    QStringView after;  // at the start of the text after it
};

// A zone name stands after a blank or a comma, or in brackets.
constexpr Joints ZoneJoints{u" \u00A0\u202F,\uFF0C\u3001([{\uFF08\uFF3B", u" \u00A0\u202F)]}\uFF09\uFF3D"};
// Seconds and their fractions follow the minutes after a colon or a dot.
constexpr Joints SecondsJoints{u" \u00A0\u202F:.", u""};

// The nearest piece before (step -1) or after (step 1) piece i that still
// holds text, or nullptr.
Piece* Neighbour(std::vector<Piece>& pieces, size_t i, int step)
{
    for (qsizetype j = qsizetype(i) + step; j >= 0 && j < qsizetype(pieces.size()); j += step) {
        if (!pieces[size_t(j)].text.isEmpty())
            return &pieces[size_t(j)];
    }
    return nullptr;
}

// Drops piece i with the joints beside it. What stood on both sides of it
// stays apart by a blank.
void Drop(std::vector<Piece>& pieces, size_t i, const Joints& joints)
{
    pieces[i].text.clear();
    if (Piece* before = Neighbour(pieces, i, -1); before != nullptr && before->kind == Piece::Other) {
        while (!before->text.isEmpty() && joints.before.contains(before->text.back()))
            before->text.chop(1);
    }
    if (Piece* after = Neighbour(pieces, i, 1); after != nullptr && after->kind == Piece::Other) {
        while (!after->text.isEmpty() && joints.after.contains(after->text.front()))
            after->text.remove(0, 1);
    }
    const Piece* before = Neighbour(pieces, i, -1);
    const Piece* after = Neighbour(pieces, i, 1);
    if (before != nullptr && after != nullptr && !before->text.back().isSpace()
        && !after->text.front().isSpace())
        pieces[i].text = QStringLiteral(" ");
}

// The letters Qt fills in for a date, for a time.
constexpr QStringView DateLetters = u"dMy";
constexpr QStringView TimeLetters = u"hHmszAat";

enum class Shown { Date, LongTime, ShortTime };

// The locale's format as the texts that go into file names need it: a time
// without its time-zone field ("1:02:03 PM", not "1:02:03 PM CET"), nor the
// brackets or the comma around it; a short time without seconds (the C
// locale's short format carries them); and no field that Qt cannot fill in,
// which it would print as its bare letter. The day period "B" of some
// locales becomes Qt's own "AP". The results are kept, since the item list
// asks once per row, for the long and the short date in turn.
QString Cleaned(const QString& format, Shown shown)
{
    thread_local QHash<QString, QString> cleaned[3];
    QHash<QString, QString>& results = cleaned[int(shown)];
    const auto found = results.constFind(format);
    if (found != results.constEnd())
        return found.value();
    const QStringView known = shown == Shown::Date ? DateLetters : TimeLetters;
    std::vector<Piece> pieces = Pieces(format);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kind != Piece::Field)
            continue;
        const QChar letter = pieces[i].text.front();
        if (shown != Shown::Date && letter == u'B')
            pieces[i].text = QStringLiteral("AP");
        else if (shown == Shown::ShortTime && (letter == u's' || letter == u'z'))
            Drop(pieces, i, SecondsJoints);
        else if (letter == u't' || !known.contains(letter))
            Drop(pieces, i, ZoneJoints);
    }
    QString result;
    for (const Piece& piece : pieces)
        result += piece.text;
    return results.insert(format, result.trimmed()).value();
}

} // namespace

QString DowName(qint32 n, bool shortName)
{
    if (n < 1 || n > 7)
        n = 1;
    return Named(DayNames[size_t(n - 1)], shortName);
}

QString MonthName(qint32 n, bool shortName)
{
    if (n < 1 || n > 12)
        n = 1;
    return Named(MonthNames[size_t(n - 1)], shortName);
}

QString LongDate(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.date(), Cleaned(locale.dateFormat(QLocale::LongFormat), Shown::Date));
}

QString ShortDate(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.date(), Cleaned(locale.dateFormat(QLocale::ShortFormat), Shown::Date));
}

QString LongTime(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.time(), Cleaned(locale.timeFormat(QLocale::LongFormat), Shown::LongTime));
}

QString ShortTime(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.time(), Cleaned(locale.timeFormat(QLocale::ShortFormat), Shown::ShortTime));
}

QString ForName(QString text)
{
    return text.replace(u'/', u'-');
}

} // namespace SupDate
