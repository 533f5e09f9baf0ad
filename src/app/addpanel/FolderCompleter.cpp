// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/addpanel/FolderCompleter.h"

#include "app/addpanel/FolderListModel.h"
#include "support/PathBytes.h"

#include <QAbstractItemView>

FolderCompleter::FolderCompleter(QObject* parent)
    : QCompleter(parent)
    , m_folders(new FolderListModel(this, FolderListModel::Listing::FoldersOnly))
{
    setModel(m_folders);
    setCompletionColumn(FolderListModel::NameColumn);
    setCompletionRole(Qt::DisplayRole);
    setCaseSensitivity(Qt::CaseSensitive);
    setModelSorting(QCompleter::UnsortedModel);
    // The list of folders that pops up under the field, for a screen reader.
    popup()->setAccessibleName(QStringLiteral("Folders"));
}

void FolderCompleter::SetCurrentFolder(const QString& folder)
{
    m_current = folder;
    // The same text typed next may stand for another folder now.
    m_typedFolder.clear();
}

void FolderCompleter::SetShowHidden(bool show)
{
    m_showHidden = show;
}

void FolderCompleter::Follow(const QString& typed)
{
    const qsizetype slash = typed.lastIndexOf(u'/');
    if (slash < 0 || !typed.startsWith(u'/')) {
        m_typedFolder.clear();
        m_folders->Clear();
        return;
    }
    const bool hidden = m_showHidden || QStringView(typed).sliced(slash + 1).startsWith(u'.');
    const QString typedFolder = typed.first(slash + 1);
    if (typedFolder == m_typedFolder && hidden == m_folders->ShowsHidden())
        return;
    m_typedFolder = typedFolder;
    QString folder = slash == 0 ? typedFolder : typed.first(slash);
    if (folder == PathBytes::Display(m_current))
        folder = m_current;
    // Another folder is listed once, with the hidden ones or without.
    if (folder != m_folders->Folder())
        m_folders->Clear();
    m_folders->SetShowHidden(hidden);
    if (m_folders->Folder().isEmpty())
        m_folders->SetFolder(folder);
}

QStringList FolderCompleter::splitPath(const QString& path) const
{
    return {path.sliced(path.lastIndexOf(u'/') + 1)};
}

QString FolderCompleter::pathFromIndex(const QModelIndex& index) const
{
    return m_typedFolder + index.data(Qt::DisplayRole).toString();
}
