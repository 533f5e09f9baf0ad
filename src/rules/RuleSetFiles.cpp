// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/RuleSetFiles.h"

#include "rules/FileTypes1.h"
#include "support/Folders.h"
#include "support/SupOptions.h"

namespace RuleSetFiles {

QString DefaultFileName()
{
    const QString documents = Folders::Documents();
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("Tessivar Rename") + u'.' + FileTypes1::Vollix().Extensions;
}

ControlValue Load(const RuleControl& control)
{
    return ParseStored(control.kind, SupOptions::GetOption(control.key.toString()));
}

void Save(const RuleControl& control, const ControlValue& value)
{
    const QString& file = SupOptions::OptionsFileName;
    if (!file.isEmpty() && file == DefaultFileName())
        Folders::EnsureDocuments();
    SupOptions::PutOption(control.key.toString(), StoredText(value));
}

} // namespace RuleSetFiles
