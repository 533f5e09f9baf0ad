// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/NameText.h"
#include "rules/RenameOptions.h"
#include "support/StringHelpers.h"

#include <QString>
#include <QStringView>

class BuildTemplate;
struct RowCells;

// The per-row steps of one computation, in their fixed order: Build,
// Filename, Extension, Remove first, Remove last, Remove range, Remove text,
// Prefix, Suffix, Insert 1, Insert 2, Replace 2, Replace 1. The numbers of
// the rule fields, and the Name/Extension texts in their chosen case, are
// worked out once: they cannot change within a computation.
class RuleChain
{
public:
    // build is the Build step's template, or null while that step is off.
    RuleChain(const RenameOptions& options, BuildTemplate* build);

    // Puts into name what the steps make of source (or of the Build
    // template) for the row numbered row, whose cells are cells.
    void Apply(const QString& source, qsizetype row, const RowCells& cells, NameText& name);

private:
    void FileNameStep(NameText& w) const;
    void ExtensionStep(NameText& w) const;
    void RemoveFirst(NameText& w) const;
    void RemoveLast(NameText& w) const;
    void RemoveRange(NameText& w) const;
    void RemoveText(NameText& w) const;
    void Replace(NameText& w, const Globals::Occurrences& occurrences, const QString& replacement);

    const RenameOptions& m_options;
    BuildTemplate* m_build;
    bool m_fileNameOn;
    bool m_extensionOn;
    int m_fileNameMode;
    int m_fileNameCase;
    int m_extensionMode;
    int m_extensionCase;
    QString m_fileNameText;  // edFileName in the chosen case
    QString m_extensionText; // edExt in the chosen case
    qint32 m_removeFirst;
    qint32 m_removeLast;
    qint32 m_removeFrom;
    qint32 m_removeTo;
    qint32 m_insertPos1;
    qint32 m_insertPos2;
    Globals::Occurrences m_replace1;
    Globals::Occurrences m_replace2;
    NameText m_spare; // where a Replace step builds its result
};
