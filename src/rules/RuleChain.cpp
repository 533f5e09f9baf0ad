// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RuleChain.h"

#include "rules/BuildTemplate.h"
#include "rules/CaseChoice.h"
#include "support/SupMisc.h"
#include "support/Text.h"

namespace {

enum NameMode { NoChange, Change, Prefix, Suffix, NameModeCount };

// A popup index that names none of the popup's items (only a hand-edited
// rule-set file holds one) acts as the first item.
int KnownIndex(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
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
    case NoChange: ApplyCaseChoice(w, 0, nameEnd, m_fileNameCase); break;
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
            ApplyCaseChoice(w, dot + 1, w.Size(), m_extensionCase);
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
