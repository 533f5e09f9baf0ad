// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RunTrial.h"

#include "common/EnvironmentGuard.h"
#include "common/FakeDesktop.h"
#include "common/FileOpsDoubles.h"
#include "common/RunDoubles.h"
#include "items/FailLog.h"
#include "items/ItemId.h"
#include "items/RenameRuns.h"
#include "items/RunOutcome.h"
#include "items/RunState.h"
#include "rules/DiskItemLookup.h"
#include "rules/RenameEngine.h"
#include "rules/RenameOptions.h"
#include "support/SupMisc.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts random items and new names through RenameRuns on a real disk and compares the result with a
// model that works out the same renames in memory. Trial::Run makes the items, draws the names and
// disturbances, and lets the real run and undo go first; the model follows, because it needs the
// item numbers that the events hook gave out. An item's number is its index in m_items and part of
// its content, so Check can find it under whatever name. The draws come from one seeded generator,
// so adding or moving a draw changes what a seed stands for.
enum class Kind { File, Folder, Link };

// folder is an index into FolderNames and stays as it was set: a run renames within a folder, and
// Check reports an item found in the other folder as lost.
struct Item
{
    int folder = 0;
    Kind kind = Kind::File;
};

const std::array<QString, 2> FolderNames = {QStringLiteral("one"), QStringLiteral("two")};
// Counted in bytes of UTF-8, not in characters.
constexpr int NameMax = 255;

// CheckLog compares the entries as a whole, so this text and the next must match those in the fail
// log to the letter.
const QString NotTheListedItem = QStringLiteral(
    "Not renamed: another item has taken the place of the listed one since it was listed.");
const QString NotTheRenamedItem = QStringLiteral(
    "Not renamed back: another item has taken the place of the one that was renamed.");

// This must match what MakeItem, Replace and the events hook write, after the "file:" that
// FolderMap adds: item 7 holds "content-7" and is found as "file:content-7".
QString FileSignature(int id)
{
    return QStringLiteral("file:content-%1").arg(id);
}

// The target serves as a label that readlink gives back; nothing has to exist there.
QString LinkSignature(int id)
{
    return QStringLiteral("link:target-%1").arg(id);
}

// A folder has no content to tell it by, so the file inside it carries the item's number.
QString InnerSignature(int id)
{
    return QStringLiteral("file:inner-%1").arg(id);
}

bool Invalid(const QString& name)
{
    // The length is measured in bytes: 128 times é is 256 bytes and too long. The last test
    // catches names that do not survive the way to the file system's encoding and back.
    return name.contains(u'/') || name.contains(QChar(u'\0')) || name == u"." || name == u".."
           || name.toUtf8().size() > NameMax || QFile::decodeName(QFile::encodeName(name)) != name;
}

QString Expected(const QString& what, const QString& expected, const QString& actual)
{
    auto show = [](QString s) {
        // The escapes go in before the text is cut, so the limit of 300 counts them too.
        s.replace(u'\n', QStringLiteral("\\n")).replace(QChar(u'\0'), QStringLiteral("\\0"));
        return u'"' + (s.size() > 300 ? s.left(300) + QStringLiteral("...") : s) + u'"';
    };
    return what + QStringLiteral(": expected ") + show(expected) + QStringLiteral(", got ") + show(actual);
}

// One object serves one trial. Run leaves its folders and members changed, so a second call would
// stop at making the tmp folder. The run under test works on m_rows, the model on m_modelRows and
// m_names, and Check holds the two sides against each other.
class Trial
{
public:
    // Two seeds that differ just above the low 32 bits make the same draws. An empty folder means
    // the system's temporary folder.
    Trial(quint64 seed, const QString& folder, const VolumeTraits& traits, bool lying)
        : m_rng(quint32(seed)) // the generator takes 32 bits of seed
        , m_dir(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/trial-XXXXXX")
                                 : folder + QStringLiteral("/trial-XXXXXX"))
        , m_traits(traits)
        , m_lying(lying)
    {
    }

    TrialResult Run();

private:
    // bounded gives 0 to 99, so 0 percent never holds and 100 always does. A call uses up one draw
    // whatever the answer.
    bool Chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    // Gives 0 to n - 1; n must be above zero, so callers check for empty lists first or add to the
    // count.
    int Pick(int n) { return int(m_rng.bounded(n)); }

    QString FolderPath(int f) const { return m_dir.path() + u'/' + FolderNames[size_t(f)]; }
    QString FreshName(int f);
    QString CaseVariant(int f);
    QString NewName(int row, const QStringList& taken);
    QString RuleText();
    RenameOptions RandomRules();
    void RenamesFromEngine(const FixedClock& clock);
    bool MakeItem(int f, const QString& name, Kind kind);
    bool HasDuplicates() const;

    void ModelRun();
    // The number of the record's pairs that are left to undo.
    qsizetype ModelUndo(const QStringList& lines);
    void ModelEvent(int event);
    // What another program does while the events are handled: it moves an
    // item away and puts a new file under its name.
    struct Replacement
    {
        // Of the run or the undo, or 0: before the undo's first step; -1:
        // none.
        int event = -1;
        int folder = 0;
        QString name;  // the item's name, which the new file takes
        QString moved; // where the item goes
        int newItem = -1;
    };
    void Replace(Replacement& replacement, const QString& folder, const QString& name);
    void ModelReplacement(const Replacement& replacement, int event);
    bool ModelRename(int f, const QString& from, const QString& to);
    // The name in the model of folder f that name finds: itself, or on a
    // file system that ignores case, a name that differs in case; "" if none.
    QString Holder(int f, const QString& name) const;
    bool Refused(const QString& name) const;

    QMap<QString, QString> ExpectedDisk() const;
    QMap<QString, QString> ActualDisk() const;
    void Check(const QString& step);
    void CheckLog(const QString& step, const QString& file);
    // What the run or the undo of kind came to, and what it told the user,
    // as the model says.
    void CheckOutcome(const QString& step, const RunOutcome& outcome, RunKind kind, bool logging);

    QRandomGenerator m_rng;
    QTemporaryDir m_dir;
    VolumeTraits m_traits;
    bool m_lying;
    // Goes into made names, so that two of them do not come out the same.
    int m_counter = 0;
    std::vector<Item> m_items;
    std::array<QMap<QString, int>, 2> m_names; // the model of each folder: name -> item
    // Run copies these rows into m_rows before the run; after that they change by the model alone.
    std::vector<MemoryRow> m_modelRows;
    std::vector<int> m_rowItems; // the item each row was made with; -1 for none

    QStringList m_calls;
    RunState m_state;
    MemoryRunRows m_rows;
    RecordingRunView m_view{&m_calls, m_state};
    // Two lines for a renamed item, the new path and then the old one, in the order of the run.
    QStringList m_expectedRecord;
    std::vector<int> m_recordItems; // the item of each pair of the record
    // The log entries without the header. Emptied between the run and the undo, which write
    // separate logs.
    QString m_expectedLog;
    bool m_errors = false;
    bool m_stopped = false; // the stop came before the run or the undo went through

    bool m_onlySelected = false;
    int m_abortEvent = 0;    // the run's event after which the user stops; 0: never
    int m_intruderEvent = 0; // the event in which an item appears at a row's new name
    int m_intruderRow = -1;
    bool m_intruderMade = false; // the events hook made it on disk
    int m_intruderItem = -1;
    bool m_intruderModelled = false;
    int m_replaceRow = -1; // the row whose item is replaced in the run
    Replacement m_runReplacement;
    QString m_undoReplacePath; // the new path of the undo step whose item is replaced
    Replacement m_undoReplacement;

    TrialResult m_result;
};

QString Trial::FreshName(int f)
{
    const int n = ++m_counter;
    QString name;
    // The draws 5 and 6 have no case of their own, so the plain name comes up twice as often as
    // another kind.
    switch (Pick(7)) {
    case 0: name = QStringLiteral("Ünïcødé %1 名前 🎉.txt").arg(n); break;
    case 1: name = Chance(50) ? QStringLiteral(".hidden%1").arg(n) : QStringLiteral("a.b.c%1.").arg(n); break;
    case 2: {
        name = QStringLiteral("long%1-").arg(n);
        // Fills the name up to 236 to 255 characters, all of one byte. With number 12 and a draw
        // of 5, "long12-" gets 255 - 5 - 7 = 243 times x, 250 in all.
        name += QString(NameMax - int(m_rng.bounded(20)) - name.size(), u'x');
        break;
    }
    case 3: name = QStringLiteral(" with  spaces %1 ").arg(n); break;
    case 4:
        name = Chance(20) ? QStringLiteral("line\nbreak%1").arg(n) : QStringLiteral("Item%1.TXT").arg(n);
        break;
    default: name = QStringLiteral("item%1.txt").arg(n); break;
    }
    // A name that is held in the folder or that the file system does not take is dropped, and the
    // next try draws a new kind and a new number.
    return !Holder(f, name).isEmpty() || !m_traits.Takes(name) ? FreshName(f) : name;
}

// A name that differs from one in the folder by letter case only.
QString Trial::CaseVariant(int f)
{
    const QStringList names = m_names[size_t(f)].keys();
    if (names.isEmpty())
        return FreshName(f);
    const QString name = names[Pick(int(names.size()))];
    // "item3.txt" becomes "ITEM3.TXT". A name already in capitals would stay the same, so it is
    // turned to small letters instead.
    const QString variant = name.toUpper() != name ? name.toUpper() : name.toLower();
    return variant;
}

bool Trial::MakeItem(int f, const QString& name, Kind kind)
{
    // The number is taken before the item is added, so it is the item's index. The model is filled
    // in before the disk; that does no harm, as Run ends the trial when this returns false.
    const int id = int(m_items.size());
    m_items.push_back({f, kind});
    m_names[size_t(f)].insert(name, id);
    const QString path = FolderPath(f) + u'/' + name;
    switch (kind) {
    case Kind::File: return WriteFile(path, QStringLiteral("content-%1").arg(id).toUtf8());
    case Kind::Folder:
        return QDir().mkdir(path)
               && WriteFile(path + QStringLiteral("/inner"), QStringLiteral("inner-%1").arg(id).toUtf8());
    case Kind::Link:
        return ::symlink(QStringLiteral("target-%1").arg(id).toUtf8().constData(),
                         QFile::encodeName(path).constData())
               == 0;
    }
    return false;
}

QString Trial::NewName(int row, const QStringList& taken)
{
    const MemoryRow& r = m_modelRows[size_t(row)];
    const int f = r.folder == FolderPath(0) ? 0 : 1;
    // One roll decides. Of 100, 30 give a fresh name, 12 a name held by an unlisted item, 10 a
    // case variant, 8 the row's own name, 12 a bad name, 6 none, and the remaining 22 a fresh one.
    // Without unlisted items the 12 fall through to the case variant.
    const int roll = Pick(100);
    if (roll < 30)
        return FreshName(f);
    if (roll < 42 && !taken.isEmpty())
        return taken[Pick(int(taken.size()))];
    if (roll < 52)
        return CaseVariant(f);
    if (roll < 60)
        return r.originalName;
    if (roll < 72) {
        // Invalid everywhere, or refused by FAT, exFAT and NTFS.
        const QStringList invalid = {QStringLiteral("x/y"),
                                     QStringLiteral("../up"),
                                     QStringLiteral("."),
                                     QStringLiteral(".."),
                                     QStringLiteral("cut") + QChar(u'\0') + QStringLiteral("here"),
                                     QString(NameMax + 1 + Pick(5), u'z'),
                                     QString(128, QChar(0xE9)),
                                     QStringLiteral("what?%1").arg(++m_counter),
                                     QStringLiteral("a:b%1").arg(++m_counter),
                                     QStringLiteral("tab\t%1").arg(++m_counter)};
        // The whole list is built before one entry is picked, so m_counter rises by three and the
        // long name uses a draw whichever entry is taken.
        return invalid[Pick(int(invalid.size()))];
    }
    // An empty new name leaves the row alone; ModelRun passes over it without an error.
    if (roll < 78)
        return {};
    return FreshName(f);
}

QString Trial::RuleText()
{
    // The slash and the dots are there to lead to names that Invalid refuses.
    const QStringList texts = {QStringLiteral("x"),  QStringLiteral("_"),    QStringLiteral("."),
                               QStringLiteral("/"),  QStringLiteral("é"),    QStringLiteral("🎉"),
                               QStringLiteral("A"),  QStringLiteral("a"),    QStringLiteral(" "),
                               QStringLiteral(".."), QStringLiteral("item"), QString()};
    return texts[Pick(int(texts.size()))];
}

// Rules as a user might set them, in any combination; the engine's names then
// hold whatever the rules make: clashes, empty, invalid and too long names.
RenameOptions Trial::RandomRules()
{
    auto number = [this](int max) { return QString::number(Pick(max)); };
    RenameOptions o;
    // The numbers and texts are drawn even when their rule is off.
    o.cbRemoveFirst = Chance(25);
    o.edRemoveFirst = number(4);
    o.cbRemoveLast = Chance(25);
    o.edRemoveLast = number(4);
    o.cbRemoveFrom = Chance(15);
    o.edRemoveFrom = number(5);
    o.edRemoveTo = number(8);
    o.cbRemoveText = Chance(15);
    o.edRemoveText = RuleText();
    o.cbRemoveCaseSen = Chance(50);
    o.cbAddPrefix = Chance(30);
    o.edAddPrefix = RuleText();
    o.cbAddSuffix = Chance(30);
    // 250 characters push nearly any name over the limit: with "item1.txt" it comes to 259 bytes.
    o.edAddSuffix = Chance(10) ? QString(250, u's') : RuleText();
    o.cbAddInsert1 = Chance(15);
    o.edAddInsert1 = RuleText();
    o.edAddInsertPos1 = number(6);
    o.cbReplace1 = Chance(25);
    o.edReplace1 = RuleText();
    o.edReplaceWith1 = RuleText();
    o.cbReplaceCaseSen1 = Chance(50);
    o.cbNumPos = Chance(25);
    o.edNumPos = number(5);
    o.edNumStart = number(3);
    o.edNumInc = number(3);
    o.pmNumPad = Pick(3);
    o.edNumPad = QStringLiteral("0");
    o.edNumSuffix = RuleText();
    o.cbList = Chance(10);
    o.pmList = Pick(3);
    // The list may be shorter than the rows or one line longer: 5 rows get 0 to 6 lines. The draw
    // is made once, before the loop.
    for (int i = Pick(int(m_modelRows.size()) + 2); i > 0; --i)
        o.listLines.append(Chance(70) ? QStringLiteral("listed%1").arg(++m_counter) : RuleText());
    o.cbBuild = Chance(10);
    o.edBuild = u'<' + BuildEntries()[Pick(int(BuildEntries().size()))].toUpper() + u'>' + RuleText();
    o.cbFileName = Chance(20);
    o.pmFileName = Pick(4);
    o.pmFileNameCase = Pick(5);
    o.edFileName = RuleText();
    o.cbExt = Chance(20);
    o.pmExt = Pick(4);
    o.pmExtCase = Pick(5);
    o.edExt = RuleText();
    return o;
}

void Trial::RenamesFromEngine(const FixedClock& clock)
{
    std::vector<RenameRow> rows;
    for (const MemoryRow& row : m_modelRows)
        rows.push_back({row.originalName, row.folder, row.selected});
    const DiskItemLookup items;
    const RenameEngine engine(clock, items);
    const QStringList names = engine.Compute(rows, RandomRules()).names;
    // value gives an empty name should the engine return fewer names than there are rows.
    for (size_t r = 0; r < m_modelRows.size(); ++r)
        m_modelRows[r].rename = names.value(qsizetype(r));
}

// The check the run makes, pair by pair.
bool Trial::HasDuplicates() const
{
    // The selection plays no part here. Two empty new names in one folder clash too, as both come
    // to the folder's path and a slash.
    for (size_t i = 0; i < m_modelRows.size(); ++i) {
        for (size_t j = i + 1; j < m_modelRows.size(); ++j) {
            if (Text::SameText(m_modelRows[i].folder + u'/' + m_modelRows[i].rename,
                               m_modelRows[j].folder + u'/' + m_modelRows[j].rename))
                return true;
        }
    }
    return false;
}

QString Trial::Holder(int f, const QString& name) const
{
    const QMap<QString, int>& names = m_names[size_t(f)];
    // An exact match goes first, so the search by letter case is needed just for names spelled
    // differently.
    if (names.contains(name))
        return name;
    if (m_traits.ignoresCase) {
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            // The name is given back as the map spells it, since callers use it as a key to take
            // the item out.
            if (m_traits.SameName(it.key(), name))
                return it.key();
        }
    }
    return {};
}

bool Trial::Refused(const QString& name) const
{
    return name.isEmpty() || Invalid(name) || !m_traits.Takes(name);
}

bool Trial::ModelRename(int f, const QString& from, const QString& to)
{
    QMap<QString, int>& names = m_names[size_t(f)];
    // A refused name fails even when it equals the present one, so this test comes before the
    // next.
    if (Refused(to))
        return false;
    if (to == from)
        return true;
    // On a file system that ignores case, the item's own name in another
    // case is free for it.
    const QString holder = Holder(f, to);
    if (!holder.isEmpty() && holder != from)
        return false;
    // The item's number moves from the old key to the new one, which keeps its identity. from must
    // be a name in the map, as Holder gives it; for any other, take would give 0, the number of a
    // different item.
    names.insert(to, names.take(from));
    return true;
}

// As the events hook does: the intruder first, then the replacement.
void Trial::ModelEvent(int event)
{
    if (event == m_intruderEvent && m_intruderRow >= 0) {
        const MemoryRow& row = m_modelRows[size_t(m_intruderRow)];
        const int f = row.folder == FolderPath(0) ? 0 : 1;
        // The name must be free at this moment of the model, as it had to be on disk. Run later
        // compares m_intruderModelled with m_intruderMade, so a difference between the two sides
        // shows up.
        if (!Refused(row.rename) && Holder(f, row.rename).isEmpty()) {
            // The item the events hook made on disk.
            m_intruderModelled = true;
            // The number is -1 when the hook made nothing on disk; then there is no item to add.
            if (m_intruderItem >= 0)
                m_names[size_t(f)].insert(row.rename, m_intruderItem);
        }
    }
    ModelReplacement(m_runReplacement, event);
}

// Another program moves the item at name in folder away to a fresh name,
// checked free first, and makes a new file under name.
void Trial::Replace(Replacement& replacement, const QString& folder, const QString& name)
{
    const int f = folder == FolderPath(0) ? 0 : 1;
    const QString moved = FreshName(f);
    const QByteArray from = QFile::encodeName(folder + u'/' + name);
    const QByteArray to = QFile::encodeName(folder + u'/' + moved);
    struct stat st;
    // While the events hook runs, m_names still holds the names from before the run or undo, so
    // FreshName cannot tell what is free on disk now and lstat has to. On an early return newItem
    // stays -1 and ModelReplacement does nothing.
    if (::lstat(from.constData(), &st) != 0 || ::lstat(to.constData(), &st) == 0
        || ::rename(from.constData(), to.constData()) != 0)
        return;
    const int id = int(m_items.size());
    m_items.push_back({f, Kind::File});
    if (!WriteFile(folder + u'/' + name, QStringLiteral("content-%1").arg(id).toUtf8()))
        m_result.problems << QStringLiteral("cannot make the new file of a replacement");
    // Where items are known by their look, the new file is told apart by
    // its time: the moved item's size may be the same, and it may have been
    // made in the same second.
    const timespec times[2] = {{0, UTIME_OMIT}, {978307200, 0}};
    if (!m_traits.numbersKept && ::utimensat(AT_FDCWD, from.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        m_result.problems << QStringLiteral("cannot date the new file of a replacement");
    // Filled in after the move went through: newItem of 0 or more is the sign that the replacement
    // took place.
    replacement.folder = f;
    replacement.name = name;
    replacement.moved = moved;
    replacement.newItem = id;
}

void Trial::ModelReplacement(const Replacement& replacement, int event)
{
    if (event != replacement.event || replacement.newItem < 0)
        return;
    QMap<QString, int>& names = m_names[size_t(replacement.folder)];
    // On a file system that ignores case the model may spell the name differently from the
    // replacement.
    const QString holder = Holder(replacement.folder, replacement.name);
    if (holder.isEmpty()) {
        m_result.problems << QStringLiteral("a replaced item is not in the model");
        return;
    }
    // The old item has to leave the name first. If the new file were inserted before, it would
    // overwrite the old item's number, and that item would be missing from the model.
    names.insert(replacement.moved, names.take(holder));
    names.insert(replacement.name, replacement.newItem);
}

void Trial::ModelRun()
{
    for (size_t r = 0; r < m_modelRows.size(); ++r) {
        MemoryRow& row = m_modelRows[r];
        const int f = row.folder == FolderPath(0) ? 0 : 1;
        const QMap<QString, int>& names = m_names[size_t(f)];
        const QString holder = Holder(f, row.originalName);
        // A row that is not selected in a run of selected rows, has no item or has no new name is
        // passed over: no record, no log entry and no error.
        if ((!m_onlySelected || row.selected) && !holder.isEmpty() && !row.rename.isEmpty()) {
            // Read before ModelRename, which changes the map that names refers to.
            const int item = names.value(holder);
            const bool isFolder = m_items[size_t(item)].kind == Kind::Folder;
            const QString slash = isFolder ? QStringLiteral("/") : QString();
            // Built before originalName changes below, because both the log and the record need
            // the old path.
            const QString oldPath = row.folder + u'/' + row.originalName + slash;
            // A row made with item 3 whose name is now held by item 9 must not be renamed. A row
            // made without an item has -1 and takes whatever is there.
            if (m_rowItems[r] >= 0 && m_rowItems[r] != item) {
                m_errors = true;
                m_expectedLog += oldPath + u'\n' + NotTheListedItem + QStringLiteral("\n\n");
            } else if (ModelRename(f, holder, row.rename)) {
                m_expectedRecord << row.folder + u'/' + row.rename + slash << oldPath;
                m_recordItems.push_back(item);
                row.originalName = row.rename;
                ++m_result.renamed;
            } else {
                m_errors = true;
                // An ordinary failure is the path and an empty line; the entry for another item
                // has one more line with the reason.
                m_expectedLog += oldPath + QStringLiteral("\n\n");
            }
        }
        // The run handles events after a row even when it passed over it, so row r is followed by
        // event r + 1.
        ModelEvent(int(r) + 1);
        // The row before the stop is already handled: with m_abortEvent 3, rows 0 to 2 are done. A
        // stop after the last row still counts as stopped.
        if (int(r) + 1 == m_abortEvent) {
            m_stopped = true;
            break;
        }
    }
}

// The pairs of the record, the last renamed first; the events come after
// each pair. A stop leaves the pairs not yet handled.
qsizetype Trial::ModelUndo(const QStringList& lines)
{
    int event = 0;
    // Event 0 stands for the time before the first step, so a replacement made then is put into
    // the model here.
    ModelReplacement(m_undoReplacement, event);
    // Going backwards frees names in the right order. After a to b and then c to a, the name a
    // must first go back to c before b can become a again.
    for (qsizetype pair = lines.size() / 2 - 1; pair >= 0; --pair) {
        const QString& newPath = lines[2 * pair];
        const QString& oldPath = lines[2 * pair + 1];
        const bool wantsFolder = newPath.endsWith(u'/');
        const QString path = wantsFolder ? newPath.chopped(1) : newPath;
        const int f = path.startsWith(FolderPath(0) + u'/') ? 0 : 1;
        const QString holder = Holder(f, SupMisc::GetFileName(path));
        const QString oldName = SupMisc::GetFileName(oldPath);
        const QMap<QString, int>& names = m_names[size_t(f)];
        // A step whose item is missing, or whose folder is no longer a folder, is passed over
        // without an error or a log entry.
        const bool found = !holder.isEmpty()
                           && (!wantsFolder || m_items[size_t(names.value(holder))].kind == Kind::Folder);
        // The name is held by another item than the one renamed in the run, so it stays as it is
        // and the log gives the reason.
        if (found && names.value(holder) != m_recordItems[size_t(pair)]) {
            m_errors = true;
            m_expectedLog += newPath + u'\n' + NotTheRenamedItem + QStringLiteral("\n\n");
        } else if (found) {
            if (ModelRename(f, holder, oldName)) {
                for (MemoryRow& row : m_modelRows) {
                    // Found by path and not by row number, so whichever row shows the item now
                    // gets the old name back.
                    if (row.folder + u'/' + row.originalName == path)
                        row.originalName = oldName;
                }
            } else {
                m_errors = true;
                m_expectedLog += newPath + QStringLiteral("\n\n");
            }
        }
        ModelReplacement(m_undoReplacement, ++event);
        if (event == m_abortEvent) {
            m_stopped = true;
            // The pairs below this one are left, and pair is also their number. With 5 pairs and a
            // stop at event 2, pairs 4 and 3 are handled and 3 remain.
            return pair;
        }
    }
    return 0;
}

QMap<QString, QString> Trial::ExpectedDisk() const
{
    QMap<QString, QString> map;
    for (int f = 0; f < 2; ++f) {
        for (auto it = m_names[size_t(f)].cbegin(); it != m_names[size_t(f)].cend(); ++it) {
            const QString key = FolderNames[size_t(f)] + u'/' + it.key();
            switch (m_items[size_t(it.value())].kind) {
            case Kind::File: map.insert(key, FileSignature(it.value())); break;
            case Kind::Folder:
                // A folder makes two entries, its own and that of the file inside, as FolderMap
                // lists them.
                map.insert(key, QStringLiteral("folder"));
                map.insert(key + QStringLiteral("/inner"), InnerSignature(it.value()));
                break;
            case Kind::Link: map.insert(key, LinkSignature(it.value())); break;
            }
        }
    }
    return map;
}

QMap<QString, QString> Trial::ActualDisk() const
{
    QMap<QString, QString> map;
    // Just the two item folders are read, so the fail logs in tmp beside them do not count as
    // items.
    for (const QString& folder : FolderNames) {
        const QMap<QString, QString> content = FolderMap(m_dir.path() + u'/' + folder);
        for (auto it = content.cbegin(); it != content.cend(); ++it)
            map.insert(folder + u'/' + it.key(), it.value());
    }
    return map;
}

void Trial::CheckLog(const QString& step, const QString& file)
{
    const QString text = ReadText(file);
    // The entries begin after the first empty line, which ends the header.
    const QString entries = text.mid(text.indexOf(QStringLiteral("\n\n")) + 2);
    if (entries != m_expectedLog)
        m_result.problems << Expected(step, m_expectedLog, entries);
}

void Trial::CheckOutcome(const QString& step, const RunOutcome& outcome, RunKind kind, bool logging)
{
    const RunOutcome expected{.kind = kind,
                              .end = m_stopped ? RunEnd::Stopped : RunEnd::Done,
                              .failed = m_errors,
                              .logged = logging && m_errors};
    // Goes through GoogleTest's printer, which uses the PrintTo for RunOutcome.
    auto show = [](const auto& value) { return QString::fromStdString(::testing::PrintToString(value)); };
    if (outcome != expected)
        m_result.problems << Expected(step + QStringLiteral(" outcome"), show(expected), show(outcome));
    // The user is told of the outcome just when something failed; a run or undo without failures
    // tells nothing, even when it was stopped.
    const std::vector<RunOutcome> told = m_errors ? std::vector<RunOutcome>{expected}
                                                  : std::vector<RunOutcome>{};
    if (m_view.told != told)
        m_result.problems << Expected(step + QStringLiteral(" told"), show(told), show(m_view.told));
}

void Trial::Check(const QString& step)
{
    const QMap<QString, QString> actual = ActualDisk();

    // Lost: every item must be found exactly once, in its own folder, by its
    // unique content; this needs no model of the names.
    QMap<QString, QStringList> where;
    // Turns the map round, from content to the paths that have it. A missing item then has no
    // path, and one that was copied has two.
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        where[it.value()].append(it.key());
    for (size_t id = 0; id < m_items.size(); ++id) {
        const Item& item = m_items[id];
        const QString signature = item.kind == Kind::File   ? FileSignature(int(id))
                                  : item.kind == Kind::Link ? LinkSignature(int(id))
                                                            : InnerSignature(int(id));
        const QStringList places = where.value(signature);
        const QString prefix = FolderNames[size_t(item.folder)] + u'/';
        const QString place = places.value(0);
        // A folder is found by its inner file: "one/box/inner" has two slashes, and without
        // "/inner" it leaves "one/box", which must be a folder. A file or link must lie directly
        // in its folder, so no slash may follow "one/".
        const bool inFolder = item.kind == Kind::Folder
                                  ? place.startsWith(prefix) && place.count(u'/') >= 2
                                        && actual.value(place.chopped(QStringLiteral("/inner").size()))
                                               == u"folder"
                                  : place.startsWith(prefix) && place.indexOf(u'/', prefix.size()) < 0;
        if (places.size() != 1 || !inFolder) {
            ++m_result.lost;
            m_result.problems
                << step + QStringLiteral(": item %1 found at [%2]").arg(id).arg(places.join(u','));
        }
    }
    for (const QString& key : actual.keys()) {
        if (key.contains(QStringLiteral(".tessivar-rename-")))
            m_result.problems << step + QStringLiteral(": temporary name left: ") + key;
    }

    const QMap<QString, QString> expected = ExpectedDisk();
    // Two passes are needed: the first finds entries that are missing or different, the second
    // those the model does not know.
    if (actual != expected) {
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (actual.value(it.key()) != it.value())
                m_result.problems << Expected(step + QStringLiteral(" disk ") + it.key(), it.value(),
                                              actual.value(it.key()));
        }
        for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
            if (!expected.contains(it.key()))
                m_result.problems << step + QStringLiteral(" disk: unexpected ") + it.key();
        }
    }
    // Rows are compared by index, as neither side adds, removes or reorders rows during the run.
    for (size_t r = 0; r < m_modelRows.size(); ++r) {
        if (m_rows.rows[r].originalName != m_modelRows[r].originalName)
            m_result.problems << Expected(step + QStringLiteral(" row %1").arg(r),
                                          m_modelRows[r].originalName, m_rows.rows[r].originalName);
    }
    if (m_state.underWay)
        m_result.problems << step + QStringLiteral(": still under way");
}

TrialResult Trial::Run()
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("tmp"))) {
        m_result.problems << QStringLiteral("no temporary folder");
        return m_result;
    }
    const QString logFolder = m_dir.path() + QStringLiteral("/tmp");
    // Holds until Run returns, so that the logs of the run and the undo land in this trial's own
    // folder, where they can be counted.
    const EnvironmentGuard tmpdir("TMPDIR", QFile::encodeName(logFolder));
    const bool logging = Chance(80);

    // Items: listed ones get rows, the others only take names.
    std::vector<std::pair<int, QString>> listed;
    std::array<QStringList, 2> taken;
    for (int f = 0; f < 2; ++f) {
        if (!QDir(m_dir.path()).mkdir(FolderNames[size_t(f)])) {
            m_result.problems << QStringLiteral("cannot make folder");
            return m_result;
        }
        // A folder gets 2 to 12 listed items and 0 to 3 that have no row and merely hold names.
        const int count = 2 + Pick(11);
        const int others = Pick(4);
        for (int i = 0; i < count + others; ++i) {
            const int roll = Pick(100);
            // 70 percent are files, 15 folders and 15 links; where there are no symbolic links,
            // their share goes to folders.
            const Kind kind = roll < 70                              ? Kind::File
                              : roll < 85 || !m_traits.symbolicLinks ? Kind::Folder
                                                                     : Kind::Link;
            const QString name = FreshName(f);
            if (!MakeItem(f, name, kind)) {
                m_result.problems << QStringLiteral("cannot make ") + name;
                return m_result;
            }
            if (i < count)
                listed.emplace_back(f, name);
            else
                taken[size_t(f)].append(name);
        }
    }
    m_result.items = int(m_items.size());
    // Shuffles the list from its end, swapping the last open place with a random one up to itself,
    // so that rows of both folders are mixed.
    for (size_t i = listed.size(); i > 1; --i)
        std::swap(listed[i - 1], listed[size_t(Pick(int(i)))]);
    for (const auto& [f, name] : listed) {
        // The identity is read now, while the item is as it was made, so that a later replacement
        // can be told from it.
        m_modelRows.push_back(
            {FolderPath(f), name, QString(), Chance(70), ItemIdOf(FolderPath(f) + u'/' + name)});
        m_rowItems.push_back(m_names[size_t(f)].value(name));
    }
    // Up to two rows name an item that is not on disk. They have no identity, and -1 marks that in
    // m_rowItems.
    for (int ghost = Pick(3); ghost > 0; --ghost) {
        m_modelRows.push_back(
            {FolderPath(Pick(2)), QStringLiteral("ghost%1").arg(++m_counter), QStringLiteral("g"), true});
        m_rowItems.push_back(-1);
    }

    // New names from the rename engine's rules or drawn one by one, then a
    // cycle among some rows of each folder: they swap or rotate their
    // current names.
    const FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)));
    m_result.fromEngine = Chance(40);
    if (m_result.fromEngine) {
        RenamesFromEngine(clock);
    } else {
        for (size_t r = 0; r < m_modelRows.size(); ++r) {
            const int f = m_modelRows[r].folder == FolderPath(0) ? 0 : 1;
            m_modelRows[r].rename = NewName(int(r), taken[size_t(f)]);
        }
    }
    for (int f = 0; f < 2; ++f) {
        // Names from the rules are mostly kept as they came; a cycle would write over some of
        // them.
        if (m_result.fromEngine && Chance(70))
            continue;
        std::vector<size_t> cycle;
        for (size_t r = 0; r < m_modelRows.size(); ++r) {
            if (m_modelRows[r].folder == FolderPath(f) && Chance(40))
                cycle.push_back(r);
        }
        // A row takes the present name of the next, and the last that of the first: a, b, c become
        // b, c, a. A single row would get its own name, so at least two are needed.
        for (size_t i = 0; cycle.size() > 1 && i < cycle.size(); ++i)
            m_modelRows[cycle[i]].rename = m_modelRows[cycle[(i + 1) % cycle.size()]].originalName;
    }
    // Most trials are to run: clashing names are mostly made fresh.
    for (int attempt = 0; attempt < 50 && HasDuplicates() && Chance(90); ++attempt) {
        // Any row may be picked, clashing or not. A pass goes ahead in 90 of 100 cases, so some
        // trials keep a clash and test the refusal.
        const size_t r = size_t(Pick(int(m_modelRows.size())));
        const int f = m_modelRows[r].folder == FolderPath(0) ? 0 : 1;
        m_modelRows[r].rename = FreshName(f);
    }
    const bool refused = HasDuplicates();
    m_result.refused = refused;

    m_onlySelected = Chance(30);
    // The run has one event per row, so a stop can fall after any row, the last included.
    m_abortEvent = Chance(20) ? 1 + Pick(int(m_modelRows.size())) : 0;
    if (Chance(25)) {
        m_intruderRow = Pick(int(m_modelRows.size()));
        // For row 2 this is event 1, 2 or 3. Events 1 and 2 come before that row's turn, so its
        // new name may be taken by then; event 3 comes just after it.
        m_intruderEvent = 1 + Pick(m_intruderRow + 1);
    }
    // Another program replaces the item of a row the run has not come to.
    if (Chance(25)) {
        const int rows = int(m_modelRows.size());
        m_runReplacement.event = 1 + Pick(rows);
        // After event n, rows 0 to n - 1 are handled: with 5 rows and event 2 the choice is among
        // rows 2 to 4. At the last event no row is left, and m_replaceRow stays -1.
        if (m_runReplacement.event < rows)
            m_replaceRow = m_runReplacement.event + Pick(rows - m_runReplacement.event);
    }
    // The copy is made once all names are final; from here the run and the model change separate
    // rows.
    m_rows.rows = m_modelRows;

    // A file system that reports an error for some calls that went through,
    // with the no-replace flag, without it, or without hard links as well.
    FlagRefusingOps refusing(EINVAL, Chance(50) ? EPERM : 0);
    const bool flagRefused = Chance(67);
    // Made, and its seed drawn, even when m_lying is false, so that the later draws are the same
    // with lying and without.
    LyingOps lyingOps(flagRefused ? static_cast<IFileOps&>(refusing) : SystemFileOps::Instance(),
                      quint32(m_rng.generate()), 30);
    IFileOps& ops = m_lying ? static_cast<IFileOps&>(lyingOps) : SystemFileOps::Instance();

    // The run's view never asks for the fail log to be shown.
    FakeDesktop desktop;
    FailLog log(clock, desktop);
    RenameRuns runs(m_rows, m_view, log, m_state, ops);
    bool undoing = false;
    const auto replaceInUndo = [&] {
        const qsizetype slash = m_undoReplacePath.lastIndexOf(u'/');
        Replace(m_undoReplacement, m_undoReplacePath.left(slash), m_undoReplacePath.mid(slash + 1));
    };
    // The order here, intruder, replacement, stop, is that of ModelEvent and ModelRun, and they
    // must change together. The hook refers to locals of Run and must not be called after it
    // returns.
    m_view.onEvents = [&](int event) {
        if (!undoing && event == m_intruderEvent && m_intruderRow >= 0) {
            const MemoryRow& row = m_modelRows[size_t(m_intruderRow)];
            const QString rename = m_rows.rows[size_t(m_intruderRow)].rename;
            // Made only where the name is free: the file is created
            // exclusively.
            const int id = int(m_items.size());
            // Refused names are left out before the disk is touched: "x/y" or "../up" would lead
            // out of the row's folder.
            if (!Refused(rename))
                m_intruderMade = WriteFile(row.folder + u'/' + rename,
                                           QStringLiteral("content-%1").arg(id).toUtf8());
            // The item is added just when the file was made, so that numbers and indexes stay the
            // same.
            if (m_intruderMade) {
                m_items.push_back({row.folder == FolderPath(0) ? 0 : 1, Kind::File});
                m_intruderItem = id;
            }
        }
        if (!undoing && event == m_runReplacement.event && m_replaceRow >= 0) {
            // Read from the run's own rows, which show the name the item has at this moment.
            const MemoryRow& row = m_rows.rows[size_t(m_replaceRow)];
            Replace(m_runReplacement, row.folder, row.originalName);
        }
        if (undoing && event == m_undoReplacement.event)
            replaceInUndo();
        if (event == m_abortEvent)
            runs.AbortRenaming();
    };

    // Taken from the model before the run, to be compared with the disk after the undo.
    const QMap<QString, QString> initialDisk = ExpectedDisk();
    const RunOutcome run = runs.DoItems(m_onlySelected, logging);
    if (refused) {
        const RunOutcome duplicates{.kind = RunKind::Renaming, .end = RunEnd::Duplicates};
        if (run != duplicates || m_view.told != std::vector<RunOutcome>{duplicates})
            m_result.problems << QStringLiteral("duplicates not refused");
        m_intruderRow = -1;
    } else {
        ModelRun();
    }
    Check(QStringLiteral("run"));
    if (m_intruderMade != m_intruderModelled)
        m_result.problems << QStringLiteral("an item made during the run: %1 on disk, %2 in the model")
                                 .arg(m_intruderMade)
                                 .arg(m_intruderModelled);
    // Kept aside, because m_errors is cleared for the undo and the last check needs to know about
    // the run.
    const bool runFailed = m_errors;
    const QString expectedRecord = m_expectedRecord.join(u'\n');
    const QString record = RecordText(m_state.undo);
    if (record != expectedRecord)
        m_result.problems << Expected(QStringLiteral("record"), expectedRecord, record);
    if (!refused) {
        CheckOutcome(QStringLiteral("run"), run, RunKind::Renaming, logging);
        if (logging && m_errors)
            CheckLog(QStringLiteral("run log"), log.LogFile());
    }
    // Only a log that names a failure is kept.
    const int runLogs = logging && m_errors ? 1 : 0;
    if (FailLogFiles(logFolder).size() != runLogs)
        m_result.problems << QStringLiteral("run: %1 fail logs kept").arg(FailLogFiles(logFolder).size());

    // The undo, stopped at a random line now and then; another program may
    // replace the item of a step it has not come to.
    m_view.told.clear();
    // Events are counted from 1 again, as the numbers drawn for the undo below expect.
    m_view.events = 0;
    m_errors = false;
    m_stopped = false;
    m_expectedLog.clear();
    m_intruderRow = -1;
    // A copy, because m_expectedRecord stays what the run recorded while the undo is checked
    // against it.
    const QStringList lines = m_expectedRecord;
    const int pairs = int(lines.size() / 2);
    // With nothing to undo the draw still needs a range of at least one.
    m_abortEvent = Chance(20) ? 1 + Pick(qMax(1, pairs)) : 0;
    if (pairs > 0 && Chance(25)) {
        // Before the undo or after one of its steps: the steps handled so far
        // are event.
        const int event = Pick(pairs);
        // The undo starts at the end, so after event steps the first pairs - event pairs are open.
        // With 5 pairs and event 2 it is one of the pairs 0 to 2; the even line is the new path.
        m_undoReplacePath = lines[2 * Pick(pairs - event)];
        if (m_undoReplacePath.endsWith(u'/'))
            m_undoReplacePath.chop(1);
        m_undoReplacement.event = event;
    }
    undoing = true;
    // The events hook starts at 1, so a replacement before the first step has to be made here,
    // ahead of UndoItems.
    if (m_undoReplacement.event == 0)
        replaceInUndo();
    const RunOutcome undo = runs.UndoItems(logging);
    const qsizetype left = ModelUndo(lines);
    Check(QStringLiteral("undo"));
    // The undo goes from the last pair to the first, so what is left is the beginning of the
    // record.
    const QString leftToUndo = lines.mid(0, 2 * left).join(u'\n');
    if (RecordText(m_state.undo) != leftToUndo)
        m_result.problems << Expected(QStringLiteral("record after the undo"), leftToUndo,
                                      RecordText(m_state.undo));
    if (!lines.isEmpty())
        CheckOutcome(QStringLiteral("undo"), undo, RunKind::Undoing, logging);
    else if (undo.end != RunEnd::NothingToDo || !m_view.told.empty())
        m_result.problems << QStringLiteral("an undo with nothing to undo did something");
    if (logging && m_errors)
        CheckLog(QStringLiteral("undo log"), log.LogFile());
    const int undoLogs = logging && m_errors ? 1 : 0;
    // The run's log is still there during the undo, so both are counted.
    if (FailLogFiles(logFolder).size() != runLogs + undoLogs)
        m_result.problems << QStringLiteral("undo: %1 fail logs kept").arg(FailLogFiles(logFolder).size());
    log.DeleteLogFiles();
    if (!FailLogFiles(logFolder).isEmpty())
        m_result.problems << QStringLiteral("fail logs left at closing");

    // An undo after a run without failures gives every item its old name
    // back, unless it was stopped or another item took a name meanwhile.
    const bool undoStopped = m_abortEvent != 0 && !lines.isEmpty();
    const bool replaced = m_runReplacement.newItem >= 0 || m_undoReplacement.newItem >= 0;
    // An item made or replaced by another program can hold an old name, and a stop leaves steps
    // undone, so in those cases the first state cannot be expected.
    if (!runFailed && !m_intruderMade && !undoStopped && !replaced) {
        if (m_errors)
            m_result.problems << QStringLiteral("the undo of a run without failures failed");
        if (ActualDisk() != initialDisk)
            m_result.problems << QStringLiteral(
                "the undo of a run without failures did not restore every name");
    }
    m_result.lies = lyingOps.Lies();
    return m_result;
}

} // namespace

TrialResult RunRandomTrial(quint64 seed, const QString& folder, const VolumeTraits& traits, bool lying)
{
    // A new Trial per call keeps trials apart; its temporary folder is removed when it goes out of
    // scope.
    Trial trial(seed, folder, traits, lying);
    return trial.Run();
}
