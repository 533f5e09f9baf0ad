// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

class ItemListModel;
class QAbstractFileIconProvider;

// What an item's icon is chosen by. Items of one type share one icon, so a
// list of many files holds a handful of pictures.
struct IconType
{
    enum class Kind { Folder, File, Executable, Other, Missing };
    Kind kind = Kind::File;
    bool link = false; // a symbolic link to an item of kind (Missing: dangling)
    QString extension; // lower-case; files and executables only
};

// The type of the item at path from its lstat mode (mode is st_mode): the
// item is the link itself, whose target is only looked at for its kind.
IconType IconTypeOf(const QString& path, quint32 mode);

// The 16-pixel icons of the rows, kept in the model's shared icon list.
class ItemIcons
{
public:
    explicit ItemIcons(ItemListModel& model);

    // The provider stays the caller's and must outlive its use here; nullptr
    // gives the rows no icon. A new provider forgets the types seen so far.
    void SetProvider(const QAbstractFileIconProvider* provider);

    // The model's icon for an item of type at path, -1 for none. The
    // provider is asked once per type, with the first item of that type.
    int IconFor(const QString& path, const IconType& type);

private:
    ItemListModel& m_model;
    const QAbstractFileIconProvider* m_provider = nullptr;
    QHash<QString, int> m_byType; // type key -> icon, -1 when the provider had none
};
