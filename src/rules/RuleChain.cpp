// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RuleChain.h"

#include "rules/BuildTemplate.h"
#include "support/StringHelpers.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <algorithm>
#include <optional>

namespace {

enum NameMode { NoChange, Change, Prefix, Suffix, NameModeCount };
enum CaseChoice { SameCase, LowerCase, UpperCase, CapitaliseFirstWord, CapitaliseAllWords,
                  CaseChoiceCount };

// A popup index that names none of the popup's items (only a hand-edited
// rule-set file holds one) acts as the first item.
int KnownIndex(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

// Letters, digits and combining marks make up words; an apostrophe stays
// inside a word ("don't", "l'été"), everything else (blanks, "-", "_", ".",
// brackets) separates words.
bool IsWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'\'' || c == U'\u2019';
}

// Every word starts with an upper-case letter and goes on in lower case.
QString CapitaliseWords(const QString& s)
{
    const QString lower = s.toLower();
    QString result;
    result.reserve(lower.size());
    bool inWord = false;
    for (qsizetype i = 0; i < lower.size();) {
        const bool pair = lower[i].isHighSurrogate() && i + 1 < lower.size()
                          && lower[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(lower[i], lower[i + 1]) : lower[i].unicode();
        const QStringView character = QStringView(lower).mid(i, units);
        if (!inWord && QChar::isLetter(c))
            result += character.toString().toUpper();
        else
            result += character;
        inWord = IsWordCharacter(c);
        i += units;
    }
    return result;
}

// s with the letters from first to last moved by shift, when s is plain
// ASCII: most names are, and Unicode's case tables cost ten times as much
// for the same result there. Nothing for any other text.
std::optional<QString> AsciiCase(const QString& s, char16_t first, char16_t last, int shift)
{
    qsizetype firstChange = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (firstChange < 0 && c >= first && c <= last)
            firstChange = i;
    }
    if (firstChange < 0)
        return s;
    QString result = s;
    QChar* characters = result.data();
    for (qsizetype i = firstChange; i < result.size(); ++i) {
        const char16_t c = characters[i].unicode();
        if (c >= first && c <= last)
            characters[i] = QChar(char16_t(c + shift));
    }
    return result;
}

// The name as its name part, a "." and its extension. A name that ends in
// "." has a name part and an empty extension; its dot is kept, so that
// "No change" gives every name back as it was.
struct NameParts
{
    QString namePart;
    QString extension;
    bool dotted; // a "." separates the two parts

    explicit NameParts(const QString& name)
        : namePart(SupMisc::RemoveFileExt(name))
        , extension(SupMisc::GetFileExt(name))
        , dotted(namePart.size() != name.size())
    {
    }

    // text, then the dot and the extension when the name had them.
    QString WithExtension(const QString& text) const
    {
        return dotted ? text + u'.' + extension : text;
    }
};

QString Insert(QString w, const QString& text, qint32 position)
{
    if (text.isEmpty() || position <= 0 || position > Text::Length(w))
        return w;
    return w.insert(CharacterOffset(w, position), text);
}

} // namespace

qsizetype CharacterOffset(const QString& s, int position)
{
    return position <= 1 ? 0 : Text::Left(s, position - 1).size();
}

QString ApplyCaseChoice(const QString& s, int choice)
{
    switch (KnownIndex(choice, CaseChoiceCount)) {
    case LowerCase: {
        std::optional<QString> ascii = AsciiCase(s, u'A', u'Z', 'a' - 'A');
        return ascii ? *std::move(ascii) : s.toLower();
    }
    case UpperCase: {
        std::optional<QString> ascii = AsciiCase(s, u'a', u'z', 'A' - 'a');
        return ascii ? *std::move(ascii) : s.toUpper();
    }
    case CapitaliseFirstWord:
        return Globals::CapitaliseFirst(s, true);
    case CapitaliseAllWords:
        return CapitaliseWords(s);
    default:
        return s;
    }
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
    , m_removeFirst(SupMisc::NumberFieldValue(options.edRemoveFirst))
    , m_removeLast(SupMisc::NumberFieldValue(options.edRemoveLast))
    , m_removeFrom(SupMisc::NumberFieldValue(options.edRemoveFrom))
    , m_removeTo(SupMisc::NumberFieldValue(options.edRemoveTo))
    , m_insertPos1(SupMisc::NumberFieldValue(options.edAddInsertPos1))
    , m_insertPos2(SupMisc::NumberFieldValue(options.edAddInsertPos2))
{
}

QString RuleChain::Apply(const QString& source, const RenameRow& row) const
{
    const RenameOptions& o = m_options;
    QString w = m_build ? m_build->Apply(row) : source;
    if (m_fileNameOn)
        w = FileNameStep(w);
    if (m_extensionOn)
        w = ExtensionStep(w);
    if (o.cbRemoveFirst)
        w = RemoveFirst(w);
    if (o.cbRemoveLast)
        w = RemoveLast(w);
    if (o.cbRemoveFrom)
        w = RemoveRange(w);
    if (o.cbRemoveText)
        w = RemoveText(w);
    if (o.cbAddPrefix && !o.edAddPrefix.isEmpty())
        w.prepend(o.edAddPrefix);
    if (o.cbAddSuffix && !o.edAddSuffix.isEmpty())
        w += o.edAddSuffix;
    if (o.cbAddInsert1)
        w = Insert(std::move(w), o.edAddInsert1, m_insertPos1);
    if (o.cbAddInsert2)
        w = Insert(std::move(w), o.edAddInsert2, m_insertPos2);
    // Replace 2 comes first, so Replace 1 works on what Replace 2 made.
    if (o.cbReplace2 && !o.edReplace2.isEmpty() && !o.edReplaceWith2.isEmpty())
        w = Globals::ReplaceWith(w, o.edReplace2, o.edReplaceWith2, o.cbReplaceCaseSen2);
    if (o.cbReplace1 && !o.edReplace1.isEmpty() && !o.edReplaceWith1.isEmpty())
        w = Globals::ReplaceWith(w, o.edReplace1, o.edReplaceWith1, o.cbReplaceCaseSen1);
    return w;
}

QString RuleChain::FileNameStep(const QString& w) const
{
    const NameParts parts(w);
    const QString base = ApplyCaseChoice(m_fileNameMode == NoChange ? parts.namePart
                                                                    : m_options.edFileName,
                                         m_fileNameCase);
    switch (m_fileNameMode) {
    case Prefix:
        return base + w;
    case Suffix:
        return parts.WithExtension(parts.namePart + base);
    default:
        return parts.WithExtension(base);
    }
}

QString RuleChain::ExtensionStep(const QString& w) const
{
    const NameParts parts(w);
    const QString text = ApplyCaseChoice(m_extensionMode == NoChange ? parts.extension
                                                                     : m_options.edExt,
                                         m_extensionCase);
    if (text.isEmpty())
        return w;
    switch (m_extensionMode) {
    case Prefix:
        return parts.namePart + u'.' + text + parts.extension;
    case Suffix:
        return parts.namePart + u'.' + parts.extension + text;
    default:
        return parts.namePart + u'.' + text;
    }
}

QString RuleChain::RemoveFirst(const QString& w) const
{
    const qint32 n = m_removeFirst;
    if (n <= 0)
        return w;
    return n >= Text::Length(w) ? QString() : Text::Mid(w, n + 1);
}

QString RuleChain::RemoveLast(const QString& w) const
{
    const qint32 n = m_removeLast;
    if (n <= 0)
        return w;
    const int length = Text::Length(w);
    return n >= length ? QString() : Text::Left(w, length - n);
}

QString RuleChain::RemoveRange(const QString& w) const
{
    const qint32 from = m_removeFrom;
    const qint32 to = m_removeTo;
    const int length = Text::Length(w);
    // A range that starts on the last character is never removed.
    if (from > to || from <= 0 || to <= 0 || from >= length || to > length)
        return w;
    const QString joined = Text::Left(w, from - 1) + Text::Mid(w, to + 1);
    // This step never empties a name.
    return joined.isEmpty() ? w : joined;
}

QString RuleChain::RemoveText(const QString& w) const
{
    const QString& text = m_options.edRemoveText;
    const Qt::CaseSensitivity cs = m_options.cbRemoveCaseSen ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int p = Text::IndexOf(w, text, 1, cs);
    if (p <= 0)
        return w;
    return Text::Left(w, p - 1) + Text::Mid(w, p + Text::Length(text));
}
