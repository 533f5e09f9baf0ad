// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RuleSetFiles.h"

#include "rules/FileTypes1.h"
#include "support/Folders.h"
#include "support/SupOptions.h"

namespace RuleSetFiles {

QString DefaultFileName()
{
    const QString documents = Folders::Documents();
    // Without this test the bare file name would come back as a relative path, which lands in
    // whatever folder the program runs in.
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("Tessivar Rename") + u'.' + FileTypes1::Vollix().Extensions;
}

RenameOptions Load()
{
    const auto controls = StoredRuleControls();
    QStringList keys;
    keys.reserve(qsizetype(controls.size()));
    for (const RuleControl& control : controls)
        keys.append(control.key.toString());
    // The texts are matched to the controls by position alone: stored[i] belongs to controls[i],
    // so keys has to be built in the order of controls, with no control skipped.
    const QStringList stored = SupOptions::GetOptions(keys);
    RenameOptions options;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const RuleControl& control = controls[std::size_t(i)];
        SetValue(options, control, ParseStored(control.kind, stored[i]));
    }
    return options;
}

SaveResult Save(const RenameOptions& options)
{
    const QString& file = SupOptions::OptionsFileName;
    // The paths are compared as plain text. The result of EnsureDocuments is dropped here, so a
    // folder that could not be made shows only through what PutOptions returns.
    if (!file.isEmpty() && file == DefaultFileName())
        Folders::EnsureDocuments();
    QList<SettingsFile::Entry> entries;
    for (const RuleControl& control : StoredRuleControls())
        entries.append({control.key.toString(), StoredText(ValueOf(options, control))});
    return SupOptions::PutOptions(entries);
}

} // namespace RuleSetFiles
