// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Prefs.h"

#include "support/SupMisc.h"
#include "support/Text.h"

namespace Prefs {

// Converts preferences between stored text and typed values, and passes entries to SupPrefs for
// saving. Read parses the text and Write produces it; for the optional numbers, empty text stands
// for no value in both directions. The first-run defaults are saved through Store too.
bool Switch::Read(const QString& stored)
{
    return Text::SameText(stored, u"True");
}

QString Switch::Write(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

bool SwitchOnWhenEmpty::Read(const QString& stored)
{
    // Empty text is tested first because Switch::Read alone would give false for it.
    return stored.isEmpty() || Switch::Read(stored);
}

qint32 Number::Read(const QString& stored)
{
    return SupMisc::NumberFieldValue(stored);
}

QString Number::Write(qint32 value)
{
    return QString::number(value);
}

std::optional<qint32> NumberIfStored::Read(const QString& stored)
{
    // Number::Read returns a plain number, so absence has to be caught before it.
    if (stored.isEmpty())
        return std::nullopt;
    return Number::Read(stored);
}

QString NumberIfStored::Write(std::optional<qint32> value)
{
    return value ? Number::Write(*value) : QString();
}

std::optional<int> WholeNumber::Read(const QString& stored)
{
    bool number = false;
    const int value = stored.toInt(&number);
    // toInt gives 0 for "abc" as well as "0"; only the flag tells them apart.
    if (!number)
        return std::nullopt;
    return value;
}

QString WholeNumber::Write(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

bool FileExists()
{
    return !SupPrefs::PrefFileName().isEmpty();
}

SaveResult Store(const QList<SettingsFile::Entry>& entries)
{
    return SupPrefs::PutPrefs(entries);
}

SaveResult StoreFirstRun()
{
    // One list, so all ten entries reach PutPrefs in a single call.
    return Store({X.FirstRunEntry(), Y.FirstRunEntry(), W.FirstRunEntry(), H.FirstRunEntry(),
                  Save.FirstRunEntry(), LastProfile.FirstRunEntry(), LastTab.FirstRunEntry(),
                  Logging.FirstRunEntry(), OnlySelected.FirstRunEntry(), ShowNotice.FirstRunEntry()});
}

} // namespace Prefs
