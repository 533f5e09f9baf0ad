// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <span>

// An item on disk as the Build template's file tokens see it.
struct ItemFacts
{
    QString path;       // the item's path; for a symbolic link, the path of the item it leads to
    QDateTime created;  // invalid when the file system keeps no birth time
    QDateTime modified; // both dates in any time zone form: the tokens show them in local time
};

// One lookup of a batch: a row's "Folder" cell and name, and the answer.
// The answer's path may be left null where it is folder and name joined
// (SupMisc::MakeFullFolderAndName), that is for an item that is no link:
// the caller that needs it joins it, so that a long batch costs no text
// per item.
struct ItemQuery
{
    const QString* folder;
    const QString* name;
    std::optional<ItemFacts> found = std::nullopt;
};

// The lookups of one computation, asked row by row with the row's "Folder"
// cell and its name. Each answer is the one IItemLookup::Find gives for the
// joined path; a row lookup may keep what it opened for the rows after, and
// lives no longer than its computation.
class IRowItems
{
public:
    virtual ~IRowItems() = default;
    virtual std::optional<ItemFacts> Find(const QString& folder, const QString& name) = 0;

    // Starts answering every query as Find would, and FinishEach returns
    // once every answer is in: meanwhile the caller may go on with other
    // work, Find included, but keeps the queries, and the texts they point
    // to, as they are. A lookup that may be asked from several threads at
    // once answers a long batch on threads of its own, and an exception
    // that one of them threw comes out of FinishEach; this one answers
    // every query at once. One batch at a time.
    virtual void StartEach(std::span<ItemQuery> queries);
    virtual void FinishEach() {}
};

// Looks an item up by path, following symbolic links; nothing for a missing
// item or a dangling link. Asked again for every file token.
class IItemLookup
{
public:
    virtual ~IItemLookup() = default;
    virtual std::optional<ItemFacts> Find(const QString& path) const = 0;

    // A row lookup for one computation. This one joins each row's path and
    // asks Find.
    virtual std::unique_ptr<IRowItems> ForRows() const;
};
