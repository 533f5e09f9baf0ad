// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Places.h"

#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Place = Places::Place;
using Kind = Place::Kind;

// A place as the tests compare it: its label, the bytes of its path and its
// kind.
struct Seen
{
    QString label;
    QByteArray path;
    Kind kind;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << '{' << seen.label.toStdString() << ", " << seen.path.toStdString() << ", " << int(seen.kind)
         << '}';
}

std::vector<Seen> SeenOf(const std::vector<Place>& places)
{
    std::vector<Seen> seen;
    for (const Place& place : places)
        seen.push_back({place.label, PathBytes::Encode(place.path).value_or("?unencodable"), place.kind});
    return seen;
}

// A text read from a file and the places it gives.
struct ParseCase
{
    std::string name;
    QByteArray text;
    std::vector<Seen> places;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseBookmarksTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseBookmarksTest, GivesEachLocalFolderByItsExactBytes)
{
    EXPECT_EQ(SeenOf(Places::ParseBookmarks(GetParam().text)), GetParam().places);
}

Seen Bookmark(const QString& label, const QByteArray& path)
{
    return {label, path, Kind::Bookmark};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBookmarksTest,
    testing::Values(
        ParseCase{"NamedAfterItsFolder", "file:///home/ann/Work\n", {Bookmark(u"Work"_s, "/home/ann/Work")}},
        ParseCase{"LabelAfterABlank",
                  "file:///home/ann/Work Work things\n",
                  {Bookmark(u"Work things"_s, "/home/ann/Work")}},
        ParseCase{"EscapedBlank", "file:///srv/My%20Photos", {Bookmark(u"My Photos"_s, "/srv/My Photos")}},
        ParseCase{"EscapedUtf8", "file:///srv/Caf%C3%a9", {Bookmark(u"Caf\u00e9"_s, "/srv/Caf\xc3\xa9")}},
        ParseCase{"RawUtf8", "file:///srv/Caf\xc3\xa9", {Bookmark(u"Caf\u00e9"_s, "/srv/Caf\xc3\xa9")}},
        // A name from an old archive keeps its byte, shown with a mark.
        ParseCase{"EscapedLegacyByte", "file:///srv/Caf%E9", {Bookmark(u"Caf\uFFFD"_s, "/srv/Caf\xe9")}},
        ParseCase{"EscapedHash", "file:///srv/a%23b", {Bookmark(u"a#b"_s, "/srv/a#b")}},
        ParseCase{"TrailingSlash", "file:///srv/Work/", {Bookmark(u"Work"_s, "/srv/Work")}},
        ParseCase{"Root", "file:///", {Bookmark(u"/"_s, "/")}},
        ParseCase{"Localhost", "file://localhost/srv/share", {Bookmark(u"share"_s, "/srv/share")}},
        ParseCase{"SchemeInCapitals", "FILE:///srv", {Bookmark(u"srv"_s, "/srv")}},
        ParseCase{"AnotherHost", "file://server/share", {}},
        ParseCase{"AnotherScheme", "sftp://server/home/ann\nsmb://server/share Share", {}},
        ParseCase{"BrokenEscape", "file:///srv/a%zz\nfile:///srv/a%4\nfile:///srv/a%", {}},
        ParseCase{"Nul", "file:///srv/a%00b", {}}, ParseCase{"Fragment", "file:///srv/a#b", {}},
        ParseCase{"NoPath", "file://\nfile:\n/srv/plain", {}},
        ParseCase{"LinesOfEitherEndingAndBlankLines",
                  "\r\nfile:///srv/a\r\n\nfile:///srv/b B\r\n",
                  {Bookmark(u"a"_s, "/srv/a"), Bookmark(u"B"_s, "/srv/b")}}),
    CaseName<ParseCase>);

class ParseVolumesTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseVolumesTest, GivesTheMountsOfRemovableMedia)
{
    EXPECT_EQ(SeenOf(Places::ParseVolumes(GetParam().text, "ann")), GetParam().places);
}

// A line of the mount table with the mount point written as given.
QByteArray Mount(const QByteArray& point)
{
    return "36 25 8:17 / " + point + " rw,nosuid,nodev,relatime shared:104 master:1 - vfat /dev/sdb1 rw\n";
}

Seen Volume(const QString& label, const QByteArray& path)
{
    return {label, path, Kind::Volume};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseVolumesTest,
    testing::Values(
        ParseCase{"UnderMedia", Mount("/media/ann/STICK"), {Volume(u"STICK"_s, "/media/ann/STICK")}},
        ParseCase{"UnderTheUsersRunMedia",
                  Mount("/run/media/ann/SD\\040CARD"),
                  {Volume(u"SD CARD"_s, "/run/media/ann/SD CARD")}},
        ParseCase{"UnderAnotherUsersRunMedia", Mount("/run/media/bob/STICK"), {}},
        ParseCase{"TheUsersRunMediaItself", Mount("/run/media/ann"), {}},
        ParseCase{"UnderMnt", Mount("/mnt/usb"), {Volume(u"usb"_s, "/mnt/usb")}},
        ParseCase{"OnMnt", Mount("/mnt"), {Volume(u"mnt"_s, "/mnt")}},
        ParseCase{
            "OtherMounts", Mount("/") + Mount("/home") + Mount("/run/user/1000") + Mount("/mnt2/x"), {}},
        ParseCase{"APrefixIsNoFolder", Mount("/mediax/STICK") + Mount("/mntx"), {}},
        ParseCase{"EscapedBytes",
                  Mount("/media/ann/a\\134b\\011c") + Mount("/media/ann/caf\\351"),
                  {Volume(u"a\\b\tc"_s, "/media/ann/a\\b\tc"), Volume(u"caf\uFFFD"_s, "/media/ann/caf\xe9")}},
        ParseCase{"ABackslashThatEscapesNothing",
                  Mount("/media/ann/a\\12") + Mount("/media/ann/b\\898"),
                  {Volume(u"a\\12"_s, "/media/ann/a\\12"), Volume(u"b\\898"_s, "/media/ann/b\\898")}},
        ParseCase{"NoOptionalFields",
                  "36 25 8:17 / /mnt/disk rw - ext4 /dev/sdc1 rw\n",
                  {Volume(u"disk"_s, "/mnt/disk")}},
        ParseCase{"MountedTwiceListedOnce",
                  Mount("/media/ann/STICK") + Mount("/mnt/usb") + Mount("/media/ann/STICK"),
                  {Volume(u"STICK"_s, "/media/ann/STICK"), Volume(u"usb"_s, "/mnt/usb")}},
        ParseCase{"CutLinesAndNoLineBreakAtTheEnd",
                  "36 25 8:17 /\n\n36 25 8:17 / /mnt/last rw - ext4 /dev/sdc1 rw",
                  {Volume(u"last"_s, "/mnt/last")}}),
    CaseName<ParseCase>);

TEST(ParseVolumes, NoUserNoRunMedia)
{
    EXPECT_TRUE(Places::ParseVolumes(Mount("/run/media/STICK") + Mount("/run/media//STICK"), "").empty());
}

// A home of the test's own, the config folder in it.
class PlacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_home = QFile::encodeName(QDir(m_dir.path()).canonicalPath()) + "/h\xe9me";
        ASSERT_TRUE(RawTree::MakeFolder(m_home));
        m_homeGuard.emplace("HOME", m_home);
        m_configGuard.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()) + "/config");
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("config/gtk-3.0"))));
    }

    void TearDown() override
    {
        m_configGuard.reset();
        m_homeGuard.reset();
        Places::SetMountTable({});
        // The toolkit cannot remove what it cannot name.
        for (const char* folder : {"/Desktop", "/Documents", "/Downloads", ""})
            ::rmdir((m_home + folder).constData());
    }

    void WriteConfig(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(QStringLiteral("config/")) + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    Seen Standard(const QString& label, const QByteArray& path) { return {label, path, Kind::Standard}; }

    QTemporaryDir m_dir;
    QByteArray m_home;
    std::optional<EnvironmentGuard> m_homeGuard;
    std::optional<EnvironmentGuard> m_configGuard;
};

TEST_F(PlacesTest, TheUsersFoldersThatExistEachOnceHomeByItsExactBytes)
{
    ASSERT_TRUE(RawTree::MakeFolder(m_home + "/Documents"));
    ASSERT_TRUE(RawTree::MakeFolder(m_home + "/Downloads"));
    EXPECT_EQ(SeenOf(Places::Standard()),
              (std::vector<Seen>{{u"Home"_s, m_home, Kind::Home},
                                 Standard(u"Documents"_s, m_home + "/Documents"),
                                 Standard(u"Downloads"_s, m_home + "/Downloads")}));

    // A desktop that is the home folder is the home folder alone.
    ASSERT_TRUE(RawTree::MakeFolder(m_home + "/Desktop"));
    WriteConfig(u"user-dirs.dirs"_s, "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    const std::vector<Seen> places = SeenOf(Places::Standard());
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].path, m_home);
    EXPECT_EQ(places[1].label, u"Documents"_s);
}

TEST_F(PlacesTest, AHomeThatIsNoFolderIsTheRoot)
{
    for (const QByteArray& home : {QByteArray("relative"), m_home + "/missing", QByteArray()}) {
        const EnvironmentGuard guard("HOME", home);
        EXPECT_EQ(Places::Home(), u"/"_s) << home.toStdString();
    }
}

TEST_F(PlacesTest, AllListsTheUsersFoldersThenTheBookmarkedFoldersThenTheVolumes)
{
    ASSERT_TRUE(RawTree::MakeFolder(m_home + "/Desktop"));
    const QByteArray base = QFile::encodeName(QDir(m_dir.path()).canonicalPath());
    ASSERT_TRUE(RawTree::MakeFolder(base + "/Work"));
    ASSERT_TRUE(RawTree::MakeFolder(base + "/caf\xe9"));
    ASSERT_TRUE(RawTree::MakeFile(base + "/note.txt"));
    WriteConfig(u"gtk-3.0/bookmarks"_s, "file://" + base
                                            + "/Work Work things\n"
                                              "file://"
                                            + base
                                            + "/gone\n"
                                              "file://"
                                            + base
                                            + "/note.txt\n"
                                              "file://"
                                            + base
                                            + "/caf%E9\n"
                                              "sftp://server/home\n");
    WriteConfig(u"mountinfo"_s, Mount("/home") + Mount("/media/ann/STICK") + Mount("/mnt"));
    Places::SetMountTable(m_dir.filePath(QStringLiteral("config/mountinfo")));

    EXPECT_EQ(SeenOf(Places::All()), (std::vector<Seen>{{u"Home"_s, m_home, Kind::Home},
                                                        Standard(u"Desktop"_s, m_home + "/Desktop"),
                                                        Bookmark(u"Work things"_s, base + "/Work"),
                                                        Bookmark(u"caf\uFFFD"_s, base + "/caf\xe9"),
                                                        Volume(u"STICK"_s, "/media/ann/STICK"),
                                                        Volume(u"mnt"_s, "/mnt")}));
    ::rmdir((base + "/caf\xe9").constData());
}

TEST_F(PlacesTest, WithoutBookmarksOrMountTableTheUsersFoldersStay)
{
    Places::SetMountTable(m_dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(SeenOf(Places::All()), (std::vector<Seen>{{u"Home"_s, m_home, Kind::Home}}));
}

} // namespace
