// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RuleChain.h"

#include "rules/BuildTemplate.h"
#include "support/StringHelpers.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace {

enum NameMode { NoChange, Change, Prefix, Suffix, NameModeCount };
enum CaseChoice { SameCase, LowerCase, UpperCase, CapitaliseFirstWord, CapitaliseAllWords, CaseChoiceCount };

// A popup index that names none of the popup's items (only a hand-edited
// rule-set file holds one) acts as the first item.
int KnownIndex(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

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

// Puts the UTF-16 units from, up to to, of w into the case of choice.
void CaseRange(NameText& w, qsizetype from, qsizetype to, int choice)
{
    choice = KnownIndex(choice, CaseChoiceCount);
    if (choice == SameCase || from >= to)
        return;
    if ((choice == LowerCase || choice == UpperCase)
        && CaseEachCharacter(w.Data() + from, to - from, choice == LowerCase))
        return;
    w.Replace(from, to - from, InCase(w.View().sliced(from, to - from).toString(), choice));
}

void Insert(NameText& w, const QString& text, qint32 position)
{
    if (text.isEmpty() || position <= 0)
        return;
    // Only before a character: the end of the name is no place for it.
    const qsizetype at = Text::Offset(w.View(), position - 1);
    if (at < w.Size())
        w.Insert(at, text);
}

} // namespace

qsizetype CharacterOffset(QStringView s, int position)
{
    return position <= 1 ? 0 : Text::Offset(s, position - 1);
}

QString ApplyCaseChoice(const QString& s, int choice)
{
    NameText text;
    text.Assign(s);
    CaseRange(text, 0, text.Size(), choice);
    return text.ToString();
}

RuleChain::RuleChain(const RenameOptions& options, BuildTemplate* build)
    : m_options(options)
    , m_build(build)
    , m_fileNameOn(options.cbFileName && !options.cbList && !options.cbBuild)
    , m_extensionOn(options.cbExt && !options.cbList && !options.cbBuild)
    , m_fileNameMode(KnownIndex(options.pmFileName, NameModeCount))
    , m_fileNameCase(options.pmFileNameCase)
    , m_extensionMode(KnownIndex(options.pmExt, NameModeCount))
    , m_extensionCase(options.pmExtCase)
    , m_fileNameText(ApplyCaseChoice(options.edFileName, options.pmFileNameCase))
    , m_extensionText(ApplyCaseChoice(options.edExt, options.pmExtCase))
    , m_removeFirst(SupMisc::NumberFieldValue(options.edRemoveFirst))
    , m_removeLast(SupMisc::NumberFieldValue(options.edRemoveLast))
    , m_removeFrom(SupMisc::NumberFieldValue(options.edRemoveFrom))
    , m_removeTo(SupMisc::NumberFieldValue(options.edRemoveTo))
    , m_insertPos1(SupMisc::NumberFieldValue(options.edAddInsertPos1))
    , m_insertPos2(SupMisc::NumberFieldValue(options.edAddInsertPos2))
    , m_replace1(options.edReplace1, options.cbReplaceCaseSen1)
    , m_replace2(options.edReplace2, options.cbReplaceCaseSen2)
{
}

void RuleChain::Apply(const QString& source, qsizetype row, const RowCells& cells, NameText& w)
{
    const RenameOptions& o = m_options;
    if (m_build)
        m_build->Apply(row, cells, w);
    else
        w.Assign(source);
    if (m_fileNameOn)
        FileNameStep(w);
    if (m_extensionOn)
        ExtensionStep(w);
    if (o.cbRemoveFirst)
        RemoveFirst(w);
    if (o.cbRemoveLast)
        RemoveLast(w);
    if (o.cbRemoveFrom)
        RemoveRange(w);
    if (o.cbRemoveText)
        RemoveText(w);
    if (o.cbAddPrefix && !o.edAddPrefix.isEmpty())
        w.Insert(0, o.edAddPrefix);
    if (o.cbAddSuffix && !o.edAddSuffix.isEmpty())
        w.Append(o.edAddSuffix);
    if (o.cbAddInsert1)
        Insert(w, o.edAddInsert1, m_insertPos1);
    if (o.cbAddInsert2)
        Insert(w, o.edAddInsert2, m_insertPos2);
    // Replace 2 comes first, so Replace 1 works on what Replace 2 made.
    if (o.cbReplace2 && !o.edReplace2.isEmpty() && !o.edReplaceWith2.isEmpty())
        Replace(w, m_replace2, o.edReplaceWith2);
    if (o.cbReplace1 && !o.edReplace1.isEmpty() && !o.edReplaceWith1.isEmpty())
        Replace(w, m_replace1, o.edReplaceWith1);
}

// The name as its name part, a "." and its extension; a name that ends in
// "." has an empty extension and keeps its dot, so that "No change" gives
// every name back as it was.
void RuleChain::FileNameStep(NameText& w) const
{
    const qsizetype dot = SupMisc::ExtensionDot(w.View());
    const qsizetype nameEnd = dot >= 0 ? dot : w.Size();
    const QString& text = m_fileNameText;
    switch (m_fileNameMode) {
    case NoChange: CaseRange(w, 0, nameEnd, m_fileNameCase); break;
    case Change: w.Replace(0, nameEnd, text); break;
    case Prefix: w.Insert(0, text); break;
    default: w.Insert(nameEnd, text); break;
    }
}

// An empty new text, and an extension that "No change" finds empty, leave
// the name alone; a name without an extension gets a "." and the text.
void RuleChain::ExtensionStep(NameText& w) const
{
    const qsizetype dot = SupMisc::ExtensionDot(w.View());
    if (m_extensionMode == NoChange) {
        if (dot >= 0)
            CaseRange(w, dot + 1, w.Size(), m_extensionCase);
        return;
    }
    const QString& text = m_extensionText;
    if (text.isEmpty())
        return;
    if (dot < 0) {
        w.Append(u".");
        w.Append(text);
        return;
    }
    switch (m_extensionMode) {
    case Change: w.Replace(dot + 1, w.Size() - dot - 1, text); break;
    case Prefix: w.Insert(dot + 1, text); break;
    default: w.Append(text); break;
    }
}

// A count of the whole length or more empties the name.
void RuleChain::RemoveFirst(NameText& w) const
{
    if (m_removeFirst > 0)
        w.Erase(0, Text::Offset(w.View(), m_removeFirst));
}

void RuleChain::RemoveLast(NameText& w) const
{
    const qint32 n = m_removeLast;
    if (n <= 0)
        return;
    const int length = Text::Length(w.View());
    w.Truncate(n >= length ? 0 : Text::Offset(w.View(), length - n));
}

void RuleChain::RemoveRange(NameText& w) const
{
    const qint32 from = m_removeFrom;
    const qint32 to = m_removeTo;
    const int length = Text::Length(w.View());
    // A range that starts on the last character is never removed.
    if (from > to || from <= 0 || to <= 0 || from >= length || to > length)
        return;
    const qsizetype start = Text::Offset(w.View(), from - 1);
    const qsizetype end = Text::Offset(w.View(), to);
    // This step never empties a name.
    if (start == 0 && end == w.Size())
        return;
    w.Erase(start, end - start);
}

void RuleChain::RemoveText(NameText& w) const
{
    const QString& text = m_options.edRemoveText;
    const Qt::CaseSensitivity cs = m_options.cbRemoveCaseSen ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int p = Text::IndexOf(w.View(), text, 1, cs);
    if (p <= 0)
        return;
    const qsizetype start = Text::Offset(w.View(), p - 1);
    const qsizetype end = Text::Offset(w.View(), p - 1 + Text::Length(text));
    w.Erase(start, end - start);
}

// Globals::ReplaceWith, written into the spare text.
void RuleChain::Replace(NameText& w, const Globals::Occurrences& occurrences, const QString& replacement)
{
    m_spare.Clear();
    auto append = [this](QStringView piece) { m_spare.Append(piece); };
    if (occurrences.Replace(w.View(), replacement, append))
        w.Swap(m_spare);
}
