// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SaveFailure.h"
#include "support/SettingsFile.h"
#include "support/SupPrefs.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The program's preferences, typed. Each is named once, at the end of this
// file: its key in the preferences file, its kind (how its stored text reads
// and how a value is written) and the value a first run stores. The file
// (SupPrefs) stays the store: every read goes to it and sees every store at
// once, and a value is stored as its text, so the file reads as it always
// did.
namespace Prefs {

// On only when it reads True, in any letter case: the empty text, a missing
// key and any other word are off. Stored as "True" or "False".
struct Switch
{
    using Value = bool;
    static bool Read(const QString& stored);
    static QString Write(bool on);
};

// A switch that is on while nothing is stored as well.
struct SwitchOnWhenEmpty : Switch
{
    static bool Read(const QString& stored);
};

// A number read as the text's leading number (SupMisc::NumberFieldValue:
// "" and a text without one read 0); stored in decimal.
struct Number
{
    using Value = qint32;
    static qint32 Read(const QString& stored);
    static QString Write(qint32 value);
};

// A number that may not be stored: "" reads as none, any other text as its
// leading number; none is stored as "".
struct NumberIfStored
{
    using Value = std::optional<qint32>;
    static std::optional<qint32> Read(const QString& stored);
    static QString Write(std::optional<qint32> value);
};

// A number only when the whole text is a decimal number (QString::toInt),
// else none; none is stored as "".
struct WholeNumber
{
    using Value = std::optional<int>;
    static std::optional<int> Read(const QString& stored);
    static QString Write(std::optional<int> value);
};

// A text, read and stored as it stands.
struct PlainText
{
    using Value = QString;
    static QString Read(const QString& stored) { return stored; }
    static QString Write(const QString& value) { return value; }
};

// One preference: its key and, when a first run stores it, what it stores.
template <typename Kind>
class Pref
{
public:
    using Value = typename Kind::Value;

    explicit Pref(QStringView key, std::optional<Value> firstRun = std::nullopt)
        : m_key(key)
        , m_firstRun(std::move(firstRun))
    {
    }

    QString Key() const { return m_key.toString(); }
    Value Get() const { return Kind::Read(SupPrefs::GetPref(Key())); }
    SaveResult Set(const Value& value) const { return SupPrefs::PutPref(Key(), Kind::Write(value)); }
    // The entry that stores value, for Store.
    SettingsFile::Entry Entry(const Value& value) const { return {Key(), Kind::Write(value)}; }
    // The entry a first run stores.
    SettingsFile::Entry FirstRunEntry() const { return Entry(m_firstRun.value()); }

private:
    QStringView m_key;
    std::optional<Value> m_firstRun;
};

// Whether the preferences file exists: a first run finds none.
bool FileExists();

// Stores every entry, in their order, in one write of the file.
SaveResult Store(const QList<SettingsFile::Entry>& entries);

// Stores what a first run stores, in one write, in the order a new file has
// always had its lines.
SaveResult StoreFirstRun();

// The main window's frame: position (none or off the screens centres it)
// and content size (none or out of range gives its own).
inline const Pref<NumberIfStored> X{u"X", -1};
inline const Pref<NumberIfStored> Y{u"Y", -1};
inline const Pref<NumberIfStored> W{u"W", 572};
inline const Pref<NumberIfStored> H{u"H", 556};
// Whether the item list is kept from one run of the program to the next.
inline const Pref<Switch> Save{u"Save", false};
// The rule-set file last loaded or saved; "" stands for the default one.
inline const Pref<PlainText> LastProfile{u"LastProfile", QString()};
// The rule tab shown, 0 for the first.
inline const Pref<Number> LastTab{u"LastTab", 0};
// Whether renaming runs and undos keep a fail log.
inline const Pref<Switch> Logging{u"Logging", true};
// The box "Only change selected items".
inline const Pref<Switch> OnlySelected{u"OnlySelected", false};
// Whether the notice for a new user shows when the program opens.
inline const Pref<SwitchOnWhenEmpty> ShowNotice{u"ShowNotice", true};
// The Add panel's size as the user last left it.
inline const Pref<WholeNumber> AddPanelW{u"AddPanelW"};
inline const Pref<WholeNumber> AddPanelH{u"AddPanelH"};

} // namespace Prefs
