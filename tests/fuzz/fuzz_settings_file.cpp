// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file (preferences and rule sets) as it may lie on disk: read,
// rewritten with an entry, read again.
#include "FuzzTarget.h"

#include "support/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = InputFile(data, size);
    // A key the file may hold, and one it cannot hold before the rewrite.
    const QByteArray bytes = InputBytes(data, size);
    const QString ownKey = QString::fromUtf8(bytes.left(bytes.indexOf('=')));
    SettingsFile::Read(path, ownKey);
    SettingsFile::Read(path, QStringLiteral("LastTab"));
    SettingsFile::Write(path, QStringLiteral("Fuzzed"), QStringLiteral("value"));
    FuzzCheck(SettingsFile::Read(path, QStringLiteral("Fuzzed")) == QStringLiteral("value"),
              "an entry written reads back");
    return 0;
}
