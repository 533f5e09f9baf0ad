// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CaseChoice.h"

#include "support/StringHelpers.h"
#include "support/Text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace {

enum CaseChoice { SameCase, LowerCase, UpperCase, CapitaliseFirstWord, CapitaliseAllWords, CaseChoiceCount };

// Letters, digits and combining marks make up words; an apostrophe stays
// inside a word ("don't", "l'été"), and so does a byte of a legacy encoding
// (a half of no pair, PathBytes), which most often stands for a letter;
// everything else (blanks, "-", "_", ".", brackets) separates words.
bool IsWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'\'' || c == U'\u2019'
           || QChar::isSurrogate(c);
}

// Every word starts with an upper-case letter and goes on in lower case.
QString CapitaliseWords(const QString& s)
{
    const QString lower = Text::ToLower(s);
    QString result;
    result.reserve(lower.size());
    bool inWord = false;
    for (qsizetype i = 0; i < lower.size();) {
        const bool pair = lower[i].isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(lower[i], lower[i + 1]) : lower[i].unicode();
        const QStringView character = QStringView(lower).mid(i, units);
        if (!inWord && QChar::isLetter(c))
            result += Text::ToUpper(character);
        else
            result += character;
        inWord = IsWordCharacter(c);
        i += units;
    }
    return result;
}

// The case choices as the rules word them.
QString InCase(const QString& s, int choice)
{
    switch (choice) {
    case LowerCase: return Text::ToLower(s);
    case UpperCase: return Text::ToUpper(s);
    case CapitaliseFirstWord: return Globals::CapitaliseFirst(s, true);
    case CapitaliseAllWords: return CapitaliseWords(s);
    default: return s;
    }
}

// Whether QChar's case of c, to, may differ from the one QString gives in a
// text. QString also maps every character on its own, but spells out the
// characters that become several ("İ" in lower case, "ß" in upper case),
// which QChar leaves as they are though they are capital (for lower case)
// or small letters (for upper case).
bool MayBecomeSeveral(char32_t c, char32_t to, bool lower)
{
    if (to != c)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == (lower ? QChar::Letter_Uppercase : QChar::Letter_Lowercase)
           || category == QChar::Letter_Titlecase;
}

// QChar's lower and upper case of the characters below U+0800 (Latin,
// Greek, Cyrillic and their neighbours, which most names are written in),
// asked once: per character, Unicode's tables cost ten times as much.
// Several marks a character that QString may spell out as several.
constexpr char16_t Several = 0xFFFF; // a noncharacter, no case of anything
constexpr char16_t TableSize = 0x800;

struct CaseTable
{
    std::array<char16_t, TableSize> lower;
    std::array<char16_t, TableSize> upper;
};

const CaseTable& SmallCaseTable()
{
    static const CaseTable table = [] {
        CaseTable t{};
        for (char16_t c = 0; c < TableSize; ++c) {
            const char32_t lower = QChar::toLower(char32_t(c));
            const char32_t upper = QChar::toUpper(char32_t(c));
            t.lower[c] = MayBecomeSeveral(c, lower, true) || lower > 0xFFFF ? Several : char16_t(lower);
            t.upper[c] = MayBecomeSeveral(c, upper, false) || upper > 0xFFFF ? Several : char16_t(upper);
        }
        return t;
    }();
    return table;
}

// Puts the n UTF-16 units at s into lower (or upper) case character by
// character, in place, as Text::ToLower (ToUpper) would: a half of no pair
// stays as it is. False, with s left as it was, where a character may
// become several or change its UTF-16 length: only QString itself spells
// those out right.
bool CaseEachCharacter(char16_t* s, qsizetype n, bool lower)
{
    // Most names are plain ASCII, where the letters move by a fixed step:
    // loops the compiler runs on several characters at a time.
    char16_t units = 0;
    for (qsizetype i = 0; i < n; ++i)
        units |= s[i];
    if (units < 0x80) {
        const char16_t first = lower ? u'A' : u'a';
        const int shift = lower ? 'a' - 'A' : 'A' - 'a';
        for (qsizetype i = 0; i < n; ++i)
            s[i] = char16_t(s[i] + (char16_t(s[i] - first) < 26 ? shift : 0));
        return true;
    }
    const CaseTable& table = SmallCaseTable();
    const char16_t* small = lower ? table.lower.data() : table.upper.data();
    QVarLengthArray<char16_t, 256> cased(n);
    for (qsizetype i = 0; i < n;) {
        if (s[i] < TableSize) {
            if (small[s[i]] == Several)
                return false;
            cased[i] = small[s[i]];
            ++i;
            continue;
        }
        const bool pair = QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]);
        if (!pair && QChar::isSurrogate(s[i])) {
            cased[i] = s[i];
            ++i;
            continue;
        }
        const char32_t c = pair ? QChar::surrogateToUcs4(s[i], s[i + 1]) : char32_t(s[i]);
        const char32_t to = lower ? QChar::toLower(c) : QChar::toUpper(c);
        if (MayBecomeSeveral(c, to, lower) || QChar::requiresSurrogates(to) != pair)
            return false;
        if (pair) {
            cased[i] = QChar::highSurrogate(to);
            cased[i + 1] = QChar::lowSurrogate(to);
            i += 2;
        } else {
            cased[i] = char16_t(to);
            ++i;
        }
    }
    std::copy(cased.cbegin(), cased.cend(), s);
    return true;
}

} // namespace

void ApplyCaseChoice(NameText& name, qsizetype from, qsizetype to, int choice)
{
    // A choice that names no case (only a hand-edited rule-set file holds
    // one) acts as the first, which leaves the case as it is.
    if (choice <= SameCase || choice >= CaseChoiceCount || from >= to)
        return;
    if ((choice == LowerCase || choice == UpperCase)
        && CaseEachCharacter(name.Data() + from, to - from, choice == LowerCase))
        return;
    name.Replace(from, to - from, InCase(name.View().sliced(from, to - from).toString(), choice));
}

QString ApplyCaseChoice(const QString& s, int choice)
{
    NameText text;
    text.Assign(s);
    ApplyCaseChoice(text, 0, text.Size(), choice);
    return text.ToString();
}
