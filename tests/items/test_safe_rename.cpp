// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OtherUser.h"
#include "common/RunTestKit.h"

#include "items/SafeRename.h"
#include "support/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plays a file system that refuses the no-replace flag.
class FlagRefusingOps final : public IFileOps
{
public:
    // refusal is the error number that RenameNoReplace answers with; the tests pass EINVAL and
    // EOPNOTSUPP, the two answers SafeRename has to take for "this flag is not known here" rather
    // than for a failed rename.
    explicit FlagRefusingOps(int refusal)
        : m_refusal(refusal)
    {
    }
    // Touches nothing on disk. The calls below go to the real system, so a rename can still
    // succeed, but only through Link and Unlink or a plain Rename.
    int RenameNoReplace(const QByteArray&, const QByteArray&) override { return m_refusal; }
    int Rename(const QByteArray& from, const QByteArray& to) override { return m_real.Rename(from, to); }
    int Link(const QByteArray& from, const QByteArray& to) override { return m_real.Link(from, to); }
    int Unlink(const QByteArray& path) override { return m_real.Unlink(path); }
    int Lstat(const QByteArray& path, struct stat& st) override { return m_real.Lstat(path, st); }
    long NameMax(const QByteArray& folder) override { return m_real.NameMax(folder); }

private:
    int m_refusal;
    SystemFileOps m_real;
};

// Plays a file system that ignores letter case, over a real folder: a name
// finds the entry of its folder that equals it regardless of case.
class CaseBlindOps final : public IFileOps
{
public:
    // inner is kept by reference and must outlive this object. It may itself be a double: a test
    // can stack FailingOps over this class over FlagRefusingOps.
    explicit CaseBlindOps(IFileOps& inner)
        : m_inner(inner)
    {
    }
    // The check for a taken name has to come first, because the real folder tells case apart: with
    // a.txt there, the system would see A.txt as free and rename. An entry counts as taken even
    // when it is the source itself, so a.txt to A.txt gives EEXIST. The new name is passed on as
    // spelled, for it is the spelling that must end up on disk.
    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override
    {
        return Taken(to) ? EEXIST : m_inner.RenameNoReplace(Resolve(from), to);
    }
    // Replaces like the real call. A target that matches an entry lands on that entry and keeps
    // its spelling: with b.txt there, a.txt to B.TXT overwrites b.txt under the name b.txt. When
    // both names match one entry, the source and target become the same path and the rename
    // changes nothing.
    int Rename(const QByteArray& from, const QByteArray& to) override
    {
        return m_inner.Rename(Resolve(from), Resolve(to));
    }
    // The same rule as in RenameNoReplace: the target is checked regardless of case and then used
    // as spelled.
    int Link(const QByteArray& from, const QByteArray& to) override
    {
        return Taken(to) ? EEXIST : m_inner.Link(Resolve(from), to);
    }
    int Unlink(const QByteArray& path) override { return m_inner.Unlink(Resolve(path)); }
    int Lstat(const QByteArray& path, struct stat& st) override { return m_inner.Lstat(Resolve(path), st); }
    long NameMax(const QByteArray& folder) override { return m_inner.NameMax(folder); }

private:
    // Uses lstat, so that a dangling symlink counts as taken too. When Resolve finds no match it
    // returns the path as it came, lstat fails on it, and the name is free.
    bool Taken(const QByteArray& path)
    {
        struct stat st;
        return ::lstat(Resolve(path).constData(), &st) == 0;
    }

    // Only the last part of the path is matched regardless of case; the folder part must be
    // spelled as on disk. "/t/A.TXT" is split into "/t/" and "A.TXT", and with an entry a.txt the
    // result is "/t/a.txt".
    static QByteArray Resolve(const QByteArray& path)
    {
        const QString p = QFile::decodeName(path);
        const qsizetype slash = p.lastIndexOf(u'/');
        const QDir folder(p.left(slash + 1));
        const QString name = p.mid(slash + 1);
        // Hidden brings in names that begin with a dot, System brings in dangling symlinks and
        // pipes. Without them such an entry would seem to be missing and its name free.
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString& entry : entries) {
            // The first match wins, so a folder that really holds both a.txt and A.txt does not
            // suit this double.
            if (Text::SameText(entry, name))
                return QFile::encodeName(folder.filePath(entry));
        }
        // No entry matches: the unchanged path lets the real call report the missing item itself,
        // or create the new name as given.
        return path;
    }

    // Not owned; see the constructor.
    IFileOps& m_inner;
};

// Fails the n-th call of one kind (counting from 1) with an error.
class FailingOps final : public IFileOps
{
public:
    // The kinds of call that can be made to fail. Rename, Lstat and NameMax have no kind and are
    // passed on.
    enum Kind { RenameNoReplaceCall, LinkCall, UnlinkCall };

    // Exactly one call fails: the nth of the given kind, with error as its result. Calls of other
    // kinds are neither counted nor changed.
    FailingOps(IFileOps& inner, Kind kind, int nth, int error)
        : m_inner(inner)
        , m_kind(kind)
        , m_nth(nth)
        , m_error(error)
    {
    }
    // The failing call is not passed on, so the disk stays as the calls before it left it. Link
    // and Unlink work the same way.
    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override
    {
        return Fails(RenameNoReplaceCall) ? m_error : m_inner.RenameNoReplace(from, to);
    }
    int Rename(const QByteArray& from, const QByteArray& to) override { return m_inner.Rename(from, to); }
    int Link(const QByteArray& from, const QByteArray& to) override
    {
        return Fails(LinkCall) ? m_error : m_inner.Link(from, to);
    }
    int Unlink(const QByteArray& path) override
    {
        return Fails(UnlinkCall) ? m_error : m_inner.Unlink(path);
    }
    int Lstat(const QByteArray& path, struct stat& st) override { return m_inner.Lstat(path, st); }
    long NameMax(const QByteArray& folder) override { return m_inner.NameMax(folder); }

private:
    // Asking counts the call, so each override must ask once per call and no more.
    bool Fails(Kind kind)
    {
        if (kind != m_kind)
            return false;
        // Compares for equality, not for "at least": after the nth call the later ones go through
        // again. That leaves SafeRename able to clean up after the failure, which the tests below
        // rely on.
        return ++m_calls == m_nth;
    }

    IFileOps& m_inner;
    Kind m_kind;
    int m_nth;
    int m_error;
    int m_calls = 0;
};

// Items made in the test folder, one per line: "file NAME", "folder NAME",
// "link NAME TARGET", "hard NAME EXISTING". A file holds "<NAME>".
bool MakeItems(const QString& root, const QStringList& items)
{
    // Items are made in the order given, so a folder must come before the files in it, and a file
    // before its hard link.
    for (const QString& item : items) {
        // Splits at each space, so names with a space cannot be made this way.
        const QStringList parts = item.split(u' ');
        const QString path = root + u'/' + parts.value(1);
        const QByteArray encoded = QFile::encodeName(path);
        // Stays false for an unknown first word, so a typing error in a case makes MakeItems fail
        // instead of leaving an item out.
        bool ok = false;
        // A symlink's target is stored as written and is looked up from the link's own folder, so
        // "link l t" points to its neighbour t. A hard link needs the full path of the existing
        // file, since link() would look up a relative one from the current folder.
        if (parts[0] == u"file")
            ok = WriteFile(path, u'<' + parts[1].toUtf8() + u'>');
        else if (parts[0] == u"folder")
            ok = QDir().mkdir(path);
        else if (parts[0] == u"link")
            ok = ::symlink(QFile::encodeName(parts[2]).constData(), encoded.constData()) == 0;
        else if (parts[0] == u"hard")
            ok = ::link(QFile::encodeName(root + u'/' + parts[2]).constData(), encoded.constData()) == 0;
        if (!ok)
            return false;
    }
    return true;
}

// Used for names at the limit of 255 bytes.
QString Repeated(const QString& s, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += s;
    return text;
}

// How the no-replace flag is answered: by the real system, or refused with one of two error
// numbers.
enum class Method { Native, FlagRefusedEinval, FlagRefusedEopnotsupp };

// These words become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
std::ostream& operator<<(std::ostream& os, Method method)
{
    switch (method) {
    case Method::Native:
        return os << "Native";
    case Method::FlagRefusedEinval:
        return os << "FlagRefusedEinval";
    case Method::FlagRefusedEopnotsupp:
        return os << "FlagRefusedEopnotsupp";
    }
    // Reached only with a value outside the enum.
    return os;
}

// One rename and what must come of it, whichever way the flag is answered.
struct RenameCase
{
    // Part of the test name: must be unique in the table and made of letters, digits or
    // underscores.
    const char* label;
    QStringList items;
    // Relative to the test folder and may lead into a subfolder, as "s/a" does.
    QString from;
    // A bare name, not a path; the cases with a slash in it expect EINVAL.
    QString newName;
    // The expected error number, 0 for success. With an error, after stays empty, as a failed
    // rename must change nothing.
    int error;
    // The folder afterwards as FolderMap gives it; empty: unchanged.
    QMap<QString, QString> after;
};

// GoogleTest prints parameters through this; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const RenameCase& c)
{
    return os << c.label;
}

QMap<QString, QString> Map(std::initializer_list<std::pair<QString, QString>> entries)
{
    QMap<QString, QString> map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

// The value of a file in the expected map. MakeItems writes a file's first name into it, so the
// value tells which file ended up under a name: after a to b, the entry b must be "file:<a>".
QString File(const QString& name)
{
    return QStringLiteral("file:<") + name + u'>';
}

// Must stay above RenameCases: both are set up at run time in the order they are defined, and the
// table copies this string. The emoji takes two UTF-16 units; half of such a pair alone is what
// LoneSurrogate tests.
const QString Unicode = QStringLiteral("Ünïcødé 名前 🎉.txt");

// The length limit counts bytes: 255 times x fits, 256 does not, and 128 times é fails too, since
// é takes two bytes in UTF-8 and makes 256. HardLinkOfItself expects EEXIST because a plain rename
// between two names of one file does nothing and reports success, leaving both names.
// MissingItemSameName shows that equal names are no shortcut past looking for the item. The
// letter-case rows need a test folder on a file system that tells case apart.
const RenameCase RenameCases[] = {
    {"FileRenamed", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("b"), 0,
     Map({{QStringLiteral("b"), File(QStringLiteral("a"))}})},
    {"FolderRenamedWithItsContent",
     {QStringLiteral("folder d"), QStringLiteral("file d/in")}, QStringLiteral("d"), QStringLiteral("e"), 0,
     Map({{QStringLiteral("e"), QStringLiteral("folder")}, {QStringLiteral("e/in"), File(QStringLiteral("d/in"))}})},
    {"SymlinkRenamedItself", {QStringLiteral("file t"), QStringLiteral("link l t")},
     QStringLiteral("l"), QStringLiteral("m"), 0,
     Map({{QStringLiteral("t"), File(QStringLiteral("t"))}, {QStringLiteral("m"), QStringLiteral("link:t")}})},
    {"DanglingSymlinkRenamed", {QStringLiteral("link l nowhere")}, QStringLiteral("l"), QStringLiteral("m"), 0,
     Map({{QStringLiteral("m"), QStringLiteral("link:nowhere")}})},
    {"SymlinkToFolderRenamedItself", {QStringLiteral("folder d"), QStringLiteral("link l d")},
     QStringLiteral("l"), QStringLiteral("m"), 0,
     Map({{QStringLiteral("d"), QStringLiteral("folder")}, {QStringLiteral("m"), QStringLiteral("link:d")}})},
    {"UnicodeName", {QStringLiteral("file a")}, QStringLiteral("a"), Unicode, 0,
     Map({{Unicode, File(QStringLiteral("a"))}})},
    {"DottedName", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral(".a.b."), 0,
     Map({{QStringLiteral(".a.b."), File(QStringLiteral("a"))}})},
    {"LongestName", {QStringLiteral("file a")}, QStringLiteral("a"), Repeated(QStringLiteral("x"), 255), 0,
     Map({{Repeated(QStringLiteral("x"), 255), File(QStringLiteral("a"))}})},
    {"LetterCaseOnSensitiveSystem", {QStringLiteral("file a.txt")}, QStringLiteral("a.txt"),
     QStringLiteral("A.txt"), 0, Map({{QStringLiteral("A.txt"), File(QStringLiteral("a.txt"))}})},
    {"SameName", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("a"), 0, {}},
    {"TooLong", {QStringLiteral("file a")}, QStringLiteral("a"), Repeated(QStringLiteral("x"), 256), ENAMETOOLONG, {}},
    {"TooLongInBytes", {QStringLiteral("file a")}, QStringLiteral("a"), Repeated(QStringLiteral("é"), 128),
     ENAMETOOLONG, {}},
    {"SlashIsNoPath", {QStringLiteral("file a"), QStringLiteral("folder b")}, QStringLiteral("a"),
     QStringLiteral("b/c"), EINVAL, {}},
    {"SlashToParent", {QStringLiteral("folder s"), QStringLiteral("file s/a")}, QStringLiteral("s/a"),
     QStringLiteral("../a"), EINVAL, {}},
    {"Dot", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("."), EINVAL, {}},
    {"DotDot", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral(".."), EINVAL, {}},
    {"NulIsNoEnd", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("b") + QChar(u'\0') + u'c',
     EINVAL, {}},
    {"Empty", {QStringLiteral("file a")}, QStringLiteral("a"), QString(), EINVAL, {}},
    {"LoneSurrogate", {QStringLiteral("file a")}, QStringLiteral("a"), QStringLiteral("b") + QChar(0xD800),
     EILSEQ, {}},
    {"FileOverFile", {QStringLiteral("file a"), QStringLiteral("file b")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"FileOverFolder", {QStringLiteral("file a"), QStringLiteral("folder b")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"FolderOverEmptyFolder", {QStringLiteral("folder a"), QStringLiteral("folder b")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"FolderOverFile", {QStringLiteral("folder a"), QStringLiteral("file b")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"SymlinkOverFile", {QStringLiteral("link a b"), QStringLiteral("file b")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"FileOverDanglingSymlink", {QStringLiteral("file a"), QStringLiteral("link b nowhere")},
     QStringLiteral("a"), QStringLiteral("b"), EEXIST, {}},
    {"OtherLetterCaseTaken", {QStringLiteral("file a.txt"), QStringLiteral("file A.txt")},
     QStringLiteral("a.txt"), QStringLiteral("A.txt"), EEXIST, {}},
    {"HardLinkOfItself", {QStringLiteral("file a"), QStringLiteral("hard b a")}, QStringLiteral("a"),
     QStringLiteral("b"), EEXIST, {}},
    {"MissingItem", {QStringLiteral("file a")}, QStringLiteral("gone"), QStringLiteral("b"), ENOENT, {}},
    {"MissingItemSameName", {QStringLiteral("file a")}, QStringLiteral("gone"), QStringLiteral("gone"), ENOENT, {}},
};

// Pairs each case with each Method; the expected result does not depend on the method, so the way
// without the flag must behave just like the way with it.
class SafeRenameTable : public ::testing::TestWithParam<std::tuple<RenameCase, Method>>
{
};

// Compares the whole folder, not only the renamed item, so a leftover temporary name or a second
// hard link fails the test as well.
TEST_P(SafeRenameTable, RenamesOrFailsWithoutLoss)
{
    const auto& [c, method] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeItems(dir.path(), c.items));
    // Taken after the items are made: this is the state a failed rename must leave.
    const QMap<QString, QString> before = FolderMap(dir.path());

    SystemFileOps system;
    FlagRefusingOps refusingEinval(EINVAL);
    FlagRefusingOps refusingEopnotsupp(EOPNOTSUPP);
    // The casts give the branches one type; the two classes have only their base in common.
    IFileOps& ops = method == Method::Native              ? static_cast<IFileOps&>(system)
                    : method == Method::FlagRefusedEinval ? static_cast<IFileOps&>(refusingEinval)
                                                          : static_cast<IFileOps&>(refusingEopnotsupp);
    const QString path = dir.path() + u'/' + c.from;
    const RenameOutcome outcome = SafeRename(path, c.newName, ops);

    EXPECT_EQ(outcome.error, c.error) << std::strerror(outcome.error);
    // An empty after stands for "as before", which covers the errors and also SameName, a success
    // that changes nothing.
    EXPECT_EQ(FolderMap(dir.path()), c.after.isEmpty() ? before : c.after);
    if (c.error == 0) {
        EXPECT_EQ(outcome.newPath, QFileInfo(path).path() + u'/' + c.newName);
    } else {
        // A failed rename must not hand out a path that a caller could go on using.
        EXPECT_TRUE(outcome.newPath.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeRenameTable,
    ::testing::Combine(::testing::ValuesIn(RenameCases),
                       ::testing::Values(Method::Native, Method::FlagRefusedEinval,
                                         Method::FlagRefusedEopnotsupp)),
    [](const ::testing::TestParamInfo<std::tuple<RenameCase, Method>>& info) {
        // Gives names such as "FileOverFile_Native"; two equal names would make GoogleTest stop.
        std::ostringstream name;
        name << std::get<0>(info.param) << '_' << std::get<1>(info.param);
        return name.str();
    });

class SafeRenameTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }

    // Deleted with its content when the test ends.
    QTemporaryDir dir;
    SystemFileOps system;
};

// One slash after a folder's name is accepted and dropped: the new path is ".../e", without it.
// Two slashes are refused, as PathsThatNameNoItemInAFolder shows.
TEST_F(SafeRenameTest, FolderPathWithTrailingSlash)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder d")}));
    const RenameOutcome outcome = SafeRename(Path(QStringLiteral("d/")), QStringLiteral("e"));
    EXPECT_TRUE(outcome.Ok());
    EXPECT_EQ(outcome.newPath, Path(QStringLiteral("e")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("e"))).isDir());
}

// Compares the inode number and the change time. A new inode would mean the file was replaced, and
// a new change time that it was renamed or linked on the way. The pause in between matters: file
// times advance in coarse steps, so a change right after the file was made could carry the same
// time and go unseen.
TEST_F(SafeRenameTest, SameNameLeavesTheItemUntouched)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    struct stat before;
    ASSERT_EQ(::lstat(QFile::encodeName(Path(QStringLiteral("a"))).constData(), &before), 0);
    ::usleep(20000);
    EXPECT_TRUE(SafeRename(Path(QStringLiteral("a")), QStringLiteral("a")).Ok());
    struct stat after;
    ASSERT_EQ(::lstat(QFile::encodeName(Path(QStringLiteral("a"))).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
}

// Each of these lacks a last part that is the name of an item: a relative path is not completed
// from the current folder, and "sub/.." would mean the test folder itself.
TEST_F(SafeRenameTest, PathsThatNameNoItemInAFolder)
{
    EXPECT_EQ(SafeRename(QStringLiteral("relative"), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(QStringLiteral("/"), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(QString(), QStringLiteral("b")).error, EINVAL);
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder sub")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub/..")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub/.")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("sub//")), QStringLiteral("b")).error, EINVAL);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// Root may rename anything in a folder it can reach, but not below /proc nor
// below a regular file.
TEST_F(SafeRenameTest, FailsWhereEvenRootCannotRename)
{
    // Only checks for some error, as which one comes is up to the kernel.
    EXPECT_NE(SafeRename(QStringLiteral("/proc/self/status"), QStringLiteral("x")).error, 0);
    EXPECT_NE(SafeRename(QStringLiteral("/proc/version"), QStringLiteral("version2")).error, 0);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/version")));
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file f")}));
    // f is a regular file, so nothing can lie below it; the error must say so and not be a plain
    // ENOENT.
    EXPECT_EQ(SafeRename(Path(QStringLiteral("f/x")), QStringLiteral("y")).error, ENOTDIR);
}

// As an unprivileged user: root renames in read-only folders.
TEST_F(SafeRenameTest, ReadOnlyFolder)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("folder ro"), QStringLiteral("file ro/a")}));
    ASSERT_TRUE(OtherUser::Own(dir.path()));
    // Renaming needs write permission on the folder, not on the item, so mode 0555 on ro is enough
    // to block it. The mode is set back before the checks, since an ordinary user could not empty
    // the folder for deletion otherwise.
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("ro"))).constData(), 0555), 0);
    // The result comes back as bytes, so the error number is passed and compared as decimal text.
    const auto error = OtherUser::Run(
        [&] { return QByteArray::number(SafeRename(Path(QStringLiteral("ro/a")), QStringLiteral("b")).error); });
    ::chmod(QFile::encodeName(Path(QStringLiteral("ro"))).constData(), 0755);
    EXPECT_EQ(error, QByteArray::number(EACCES));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("ro/a"))));
}

// The case-blind double plays a file system that ignores case.
class CaseBlindTest : public SafeRenameTest, public ::testing::WithParamInterface<Method>
{
protected:
    // The layer under CaseBlindOps: the real system, or one that refuses the flag with EINVAL.
    IFileOps& Inner()
    {
        if (GetParam() == Method::Native)
            return system;
        return refusing;
    }
    FlagRefusingOps refusing{EINVAL};
};

// The first try finds the name taken, by the item itself, and SafeRename has to notice that and go
// round by a temporary name. The real folder tells case apart, so FolderMap shows the exact new
// spelling and any leftover. The folder matters where the flag is refused: folders cannot be hard
// linked, so only a plain Rename is left to move it.
TEST_P(CaseBlindTest, LetterCaseOfTheItemItselfGoesThroughATemporaryName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt"), QStringLiteral("folder dir")}));
    CaseBlindOps ops(Inner());
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("A.TXT"), ops).error, 0);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("dir")), QStringLiteral("Dir"), ops).error, 0);
    EXPECT_EQ(FolderMap(dir.path()),
              Map({{QStringLiteral("A.TXT"), File(QStringLiteral("a.txt"))}, {QStringLiteral("Dir"), QStringLiteral("folder")}}));
}

// B.TXT matches b.txt, which is another file than a.txt, so the way round by a temporary name must
// not be taken here.
TEST_P(CaseBlindTest, AnotherItemOfThatNameStillBlocks)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt"), QStringLiteral("file b.txt")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    CaseBlindOps ops(Inner());
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("B.TXT"), ops).error, EEXIST);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

TEST_P(CaseBlindTest, FailedSecondStepPutsTheItemBack)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a.txt")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    CaseBlindOps blind(Inner());
    // Native: call 1 is a.txt -> A.txt, 2 away to the temporary name, 3 on
    // to A.txt. Refused flag: link 1 is away to the temporary name, 2 on to
    // A.txt.
    const bool native = GetParam() == Method::Native;
    // FailingOps is the outermost layer, so it counts every call SafeRename makes, also the first
    // one, which CaseBlindOps answers with EEXIST by itself. Later calls go through, which leaves
    // the way back to a.txt open.
    FailingOps ops(blind, native ? FailingOps::RenameNoReplaceCall : FailingOps::LinkCall, native ? 3 : 2, EIO);
    // The error of the failed step is reported, even though putting the item back worked.
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a.txt")), QStringLiteral("A.txt"), ops).error, EIO);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Methods, CaseBlindTest, ::testing::Values(Method::Native, Method::FlagRefusedEinval),
                         [](const ::testing::TestParamInfo<Method>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// Without the flag, a rename is a link to b and an unlink of a. When that unlink fails, the file
// has two names, and b has to be removed again. Only the first Unlink fails here, so the second
// can do that.
TEST_F(SafeRenameTest, FailedUnlinkAfterLinkLeavesOneName)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing, FailingOps::UnlinkCall, 1, EROFS);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops).error, EROFS);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// With neither the flag nor hard links there is no way left that is sure not to overwrite. Plain
// Rename would work in this setup, and the unchanged folder shows that it was not used as a last
// resort.
TEST_F(SafeRenameTest, NoHardLinksAndNoFlagFails)
{
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file a")}));
    const QMap<QString, QString> before = FolderMap(dir.path());
    FlagRefusingOps refusing(EINVAL);
    FailingOps ops(refusing, FailingOps::LinkCall, 1, EPERM);
    EXPECT_EQ(SafeRename(Path(QStringLiteral("a")), QStringLiteral("b"), ops).error, EPERM);
    EXPECT_EQ(FolderMap(dir.path()), before);
}

// A path to look up and what must be found there.
struct LookUpCase
{
    const char* label;
    // Relative to the test folder; a slash at the end is part of the test.
    QString path;
    bool exists;
    // Checked only where the item exists.
    bool isFolder;
};

std::ostream& operator<<(std::ostream& os, const LookUpCase& c)
{
    return os << c.label;
}

class LookUpTable : public ::testing::TestWithParam<LookUpCase>
{
};

// The item is what the path itself names, not what a link there leads to: "tod" is found, but is
// no folder although it points to d.
TEST_P(LookUpTable, FindsTheItemItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(MakeItems(dir.path(), {QStringLiteral("file f"), QStringLiteral("folder d"),
                                       QStringLiteral("link tod d"), QStringLiteral("link dangling nowhere")}));
    const std::optional<ItemOnDisk> item = LookUpItem(dir.path() + u'/' + GetParam().path);
    ASSERT_EQ(item.has_value(), GetParam().exists);
    if (item) {
        EXPECT_EQ(item->isFolder, GetParam().isFolder);
    }
}

// A slash at the end makes the system follow a link, so "tod/" would reach d; it must count as not
// found rather than as the link. "f/" fails because f is no folder, while "d/" is still d.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookUpTable,
    ::testing::Values(LookUpCase{"File", QStringLiteral("f"), true, false},
                      LookUpCase{"Folder", QStringLiteral("d"), true, true},
                      LookUpCase{"FolderWithSlash", QStringLiteral("d/"), true, true},
                      LookUpCase{"LinkToFolderIsNoFolder", QStringLiteral("tod"), true, false},
                      LookUpCase{"LinkToFolderWithSlashIsNotIt", QStringLiteral("tod/"), false, false},
                      LookUpCase{"FileWithSlashIsNotIt", QStringLiteral("f/"), false, false},
                      LookUpCase{"DanglingLinkExists", QStringLiteral("dangling"), true, false},
                      LookUpCase{"Missing", QStringLiteral("missing"), false, false},
                      LookUpCase{"LetterCaseCounts", QStringLiteral("F"), false, false}),
    [](const ::testing::TestParamInfo<LookUpCase>& info) { return std::string(info.param.label); });

} // namespace
