// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/DiskItemLookup.h"

#include "support/PathBytes.h"
#include "support/SupMisc.h"
#include "support/WorkLanes.h"

#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned Wanted = STATX_TYPE | STATX_MTIME | STATX_BTIME;

// Opening a folder costs about as much as looking up one item by its whole
// path, and each item looked up in the open folder saves a fifth of that:
// a folder is opened once this many rows in a row have come from it, so
// that rows from ever-changing folders cost little more than before.
constexpr int RowsBeforeOpening = 8;

// A lookup is almost all the system's work, which goes on several cores at
// once about as fast as on one, up to about four: more lanes would only take
// cores from the rest of the machine.
constexpr int LookupLanes = 4;
// A batch is looked up in parts of this many lookups, taken in turn: enough
// that taking one costs little beside it, few enough that the lanes end
// together.
constexpr qsizetype PartLength = 64;

QDateTime FromStatx(qint64 seconds, quint32 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, Qt::UTC);
}

// What the file tokens see of the item at path, from its statx record.
ItemFacts Facts(QString path, const struct statx& record)
{
    ItemFacts facts;
    facts.path = std::move(path);
    facts.created = BirthTime((record.stx_mask & STATX_BTIME) != 0, record.stx_btime.tv_sec,
                              record.stx_btime.tv_nsec);
    facts.modified = FromStatx(record.stx_mtime.tv_sec, record.stx_mtime.tv_nsec);
    return facts;
}

// The item that name (its bytes) leads to from the open folder (AT_FDCWD for
// a whole path in name), whose whole path wholePath() gives; the facts' path
// is left null for an item that is no link, whose path is the one asked for.
// One statx call of the item itself answers for everything but a link, where
// QFileInfo would ask the disk twice and turn both dates into local time,
// each turn reading the time zone file again.
template <typename WholePath>
std::optional<ItemFacts> LookUp(int folder, const char* name, const WholePath& wholePath)
{
    struct statx own = {};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW, Wanted, &own) != 0)
        return std::nullopt;
    if (!S_ISLNK(own.stx_mode))
        return Facts(QString(), own);
    // A link stands for the item it leads to: that item's name, folder and
    // dates. A dangling link leads nowhere.
    struct statx target = {};
    if (statx(folder, name, 0, Wanted, &target) != 0)
        return std::nullopt;
    const std::optional<QString> resolved = PathBytes::Resolved(wholePath());
    if (!resolved)
        return std::nullopt;
    return Facts(*resolved, target);
}

// The bytes of a name or path (PathBytes), written into a buffer that serves
// every row. Most names are valid UTF-8 and take the encoder's short road;
// one that holds an escaped byte takes PathBytes' own.
class NameBytes
{
public:
    const char* Of(const QString& name)
    {
        m_bytes.resize(m_encoder.requiredSpace(name.size()) + 1);
        char* end = m_encoder.appendToBuffer(m_bytes.data(), name);
        if (m_encoder.hasError()) {
            m_encoder.resetState();
            m_bytes = PathBytes::EncodeLossy(name);
        } else {
            *end = '\0';
        }
        return m_bytes.constData();
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_bytes;
};

// Looks the rows' items up relative to their folder, held open while the
// rows keep to it. The folder is resolved when it is opened, the item's name
// at every lookup, so each answer is that of the whole path at the time of
// the computation. A batch of more than one part is looked up part after
// part, in row order, by a few threads that take the parts in turn, each
// with a row lookup of its own that keeps its folder open over its parts;
// the thread that waits for the batch takes parts as well.
class DiskRowItems final : public IRowItems
{
public:
    DiskRowItems() = default;
    DiskRowItems(const DiskRowItems&) = delete;
    DiskRowItems& operator=(const DiskRowItems&) = delete;
    ~DiskRowItems() override { CloseFolder(); }

    void StartEach(std::span<ItemQuery> queries) override
    {
        m_batch = queries;
        m_taken = 0;
        if (qsizetype(queries.size()) <= PartLength)
            return;
        if (!m_lanes) {
            m_lanes = std::make_unique<WorkLanes>(LookupLanes);
            for (int lane = 0; lane < m_lanes->Lanes(); ++lane)
                m_laneItems.push_back(std::make_unique<DiskRowItems>());
        }
        if (m_lanes->Lanes() > 0)
            m_lanes->Start([this](int lane) { TakeParts(*m_laneItems[size_t(lane)]); });
    }

    void FinishEach() override
    {
        if (m_lanes)
            m_lanes->Finish([this] { TakeParts(*this); });
        else
            TakeParts(*this);
        m_batch = {};
    }

    std::optional<ItemFacts> Find(const QString& folder, const QString& name) override
    {
        std::optional<ItemFacts> facts = Locate(folder, name);
        if (facts && facts->path.isNull())
            facts->path = SupMisc::MakeFullFolderAndName(folder, name);
        return facts;
    }

private:
    // Find, the path left null where it is folder and name joined.
    std::optional<ItemFacts> Locate(const QString& folder, const QString& name)
    {
        const auto path = [&] { return SupMisc::MakeFullFolderAndName(folder, name); };
        // An empty name stands for the folder itself and a name holding a
        // "/" reaches beyond it: such names are looked up by their path.
        if (name.isEmpty() || name.contains(u'/') || !InOpenFolder(folder))
            return LookUp(AT_FDCWD, m_bytes.Of(path()), path);
        return LookUp(m_fd, m_bytes.Of(name), path);
    }

    // Answers the parts of the batch not taken yet, one after the other,
    // with items.
    void TakeParts(DiskRowItems& items)
    {
        const qsizetype n = qsizetype(m_batch.size());
        for (qsizetype from = m_taken.fetch_add(PartLength); from < n; from = m_taken.fetch_add(PartLength)) {
            for (ItemQuery& query : m_batch.subspan(size_t(from), size_t(std::min(PartLength, n - from))))
                query.found = items.Locate(*query.folder, *query.name);
        }
    }

    // Whether folder is open for this row, opening it once enough rows in
    // a row came from it. A folder that cannot be opened is not tried again
    // for the same rows: they are looked up by their path.
    bool InOpenFolder(const QString& folder)
    {
        if (m_rows == 0 || folder != m_folder) {
            CloseFolder();
            m_folder = folder;
            m_rows = 0;
        }
        ++m_rows;
        if (m_rows == RowsBeforeOpening) {
            // The folder's own path, "/" for the top: what precedes the name.
            m_fd = open(m_bytes.Of(SupMisc::MakeFullFolderAndName(folder, QString())),
                        O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        return m_fd >= 0;
    }

    void CloseFolder()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    QString m_folder;
    int m_rows = 0; // the rows in a row from m_folder so far
    int m_fd = -1;
    NameBytes m_bytes;
    std::span<ItemQuery> m_batch;
    std::atomic<qsizetype> m_taken{0};                      // the queries of the batch taken so far
    std::vector<std::unique_ptr<DiskRowItems>> m_laneItems; // by lane
    std::unique_ptr<WorkLanes> m_lanes;                     // ended before the lanes' lookups go
};

} // namespace

QDateTime BirthTime(bool given, qint64 seconds, quint32 nanoseconds)
{
    if (!given || (seconds == 0 && nanoseconds == 0))
        return {};
    return FromStatx(seconds, nanoseconds);
}

std::optional<ItemFacts> DiskItemLookup::Find(const QString& path) const
{
    std::optional<ItemFacts> facts = LookUp(AT_FDCWD, PathBytes::EncodeLossy(path).constData(),
                                            [&path] { return path; });
    if (facts && facts->path.isNull())
        facts->path = path;
    return facts;
}

std::unique_ptr<IRowItems> DiskItemLookup::ForRows() const
{
    return std::make_unique<DiskRowItems>();
}
