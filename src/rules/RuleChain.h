// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/RenameOptions.h"

#include <QString>

class BuildTemplate;
struct RenameRow;

// The per-row steps of one computation, in their fixed order: Build,
// Filename, Extension, Remove first, Remove last, Remove range, Remove text,
// Prefix, Suffix, Insert 1, Insert 2, Replace 2, Replace 1. The numbers of
// the rule fields are read once: they cannot change within a computation.
class RuleChain
{
public:
    // build is the Build step's template, or null while that step is off.
    RuleChain(const RenameOptions& options, BuildTemplate* build);

    QString Apply(const QString& source, const RenameRow& row) const;

private:
    QString FileNameStep(const QString& w) const;
    QString ExtensionStep(const QString& w) const;
    QString RemoveFirst(const QString& w) const;
    QString RemoveLast(const QString& w) const;
    QString RemoveRange(const QString& w) const;
    QString RemoveText(const QString& w) const;

    const RenameOptions& m_options;
    BuildTemplate* m_build;
    bool m_fileNameOn;
    bool m_extensionOn;
    int m_fileNameMode;
    int m_fileNameCase;
    int m_extensionMode;
    int m_extensionCase;
    qint32 m_removeFirst;
    qint32 m_removeLast;
    qint32 m_removeFrom;
    qint32 m_removeTo;
    qint32 m_insertPos1;
    qint32 m_insertPos2;
};

// The offset in UTF-16 units of the 1-based character position in s, for
// inserting there.
qsizetype CharacterOffset(const QString& s, int position);

// A text in the case a Name/Extension case choice asks for: 0 as it is,
// 1 lower, 2 upper, 3 first word capitalised, 4 every word capitalised.
QString ApplyCaseChoice(const QString& s, int choice);
