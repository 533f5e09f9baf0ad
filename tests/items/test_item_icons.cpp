// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/ItemIcons.h"
#include "items/ItemListModel.h"

#include "FakeIconProvider.h"
#include "common/IconOnDisk.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>

namespace {

// Gives each test a fresh temporary folder, model, icon store and recording provider, so a type
// asked for in one test is not remembered in the next. The helpers make real items on the disk,
// and the tests compare the icon numbers handed back and the names the provider was asked for.
// Members are destroyed in reverse order, so m_icons goes before the m_model it refers to.
class ItemIconsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a folder that
        // could not be made.
        ASSERT_TRUE(m_dir.isValid());
        m_icons.SetProvider(&m_provider);
    }

    // Only puts the path together and touches nothing on the disk, so it also serves for items
    // that must not exist.
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }

    QString File(const QString& name, bool executable = false)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable) {
            // The owner's execute bit is added to the permissions the file already has; setting it
            // alone would take away read and write access.
            EXPECT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }
        return file.fileName();
    }

    QString Folder(const QString& name)
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
        return Path(name);
    }

    // QFile::link takes the target first and the link's own path second. The target is not
    // checked, which is how the dangling links are made.
    QString Link(const QString& name, const QString& target)
    {
        EXPECT_TRUE(QFile::link(target, Path(name)));
        return Path(name);
    }

    QTemporaryDir m_dir;
    ItemListModel m_model;
    ItemIcons m_icons{m_model};
    FakeIconProvider m_provider;
};

TEST_F(ItemIconsTest, OneIconPerExtensionWhateverTheLetterCase)
{
    const int a = IconOnDisk(m_icons, File(QStringLiteral("a.txt")));
    const int b = IconOnDisk(m_icons, File(QStringLiteral("b.TXT")));
    const int c = IconOnDisk(m_icons, File(QStringLiteral("c.Txt")));
    const int pdf = IconOnDisk(m_icons, File(QStringLiteral("d.pdf")));
    EXPECT_GE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, pdf);
    // Comparing the whole list checks number and order at once: three text files and one PDF give
    // two questions, each naming the first file of its type.
    EXPECT_EQ(m_provider.asked, (QStringList{QStringLiteral("a.txt"), QStringLiteral("d.pdf")}));
}

// The dot in "two.d" gives a folder no type of its own, and the leading dot of ".profile" starts
// no extension. Four items therefore lead to two questions, one for each generic picture.
TEST_F(ItemIconsTest, FoldersAndFilesWithoutExtensionGetTheGenericPictures)
{
    const int folder1 = IconOnDisk(m_icons, Folder(QStringLiteral("one")));
    const int folder2 = IconOnDisk(m_icons, Folder(QStringLiteral("two.d")));
    const int plain = IconOnDisk(m_icons, File(QStringLiteral("README")));
    const int hidden = IconOnDisk(m_icons, File(QStringLiteral(".profile")));
    EXPECT_EQ(folder1, folder2);
    EXPECT_EQ(plain, hidden);
    EXPECT_NE(folder1, plain);
    EXPECT_EQ(m_provider.asked, (QStringList{QStringLiteral("<folder>"), QStringLiteral("<file>")}));
}

TEST_F(ItemIconsTest, ExecutablesLinksAndDanglingLinksAreTypesOfTheirOwn)
{
    const int plain = IconOnDisk(m_icons, File(QStringLiteral("tool")));
    const int program = IconOnDisk(m_icons, File(QStringLiteral("run"), true));
    const QString text = File(QStringLiteral("notes.txt"));
    const int textIcon = IconOnDisk(m_icons, text);
    const int linkToText = IconOnDisk(m_icons, Link(QStringLiteral("notes-link"), text));
    const int linkToFolder = IconOnDisk(m_icons,
                                        Link(QStringLiteral("dir-link"), Folder(QStringLiteral("f"))));
    const int dangling = IconOnDisk(m_icons, Link(QStringLiteral("gone"), Path(QStringLiteral("none"))));
    const QList<int> all = {plain, program, textIcon, linkToText, linkToFolder, dangling};
    // Six numbers make fifteen pairs, each compared once. The check against 0 is needed as well: a
    // single -1 among them would still differ from the five others.
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_GE(all[i], 0) << i;
        for (qsizetype j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i], all[j]) << i << " " << j;
    }
    // A second link of the same kind shares the first one's picture.
    EXPECT_EQ(IconOnDisk(m_icons, Link(QStringLiteral("notes-link2"), text)), linkToText);
}

// The toolkit's file classes cannot reach a name that is not valid UTF-8: such
// an item gets the generic picture of its kind, and its type's own picture is
// told by the first item of the type they can reach.
TEST_F(ItemIconsTest, LegacyNamesGetAPictureWithoutDecidingTheirTypes)
{
    // The path is kept as bytes from here on, because a lone byte such as E9 has to reach the disk
    // as it is, without going through a text encoding.
    const QByteArray base = QFile::encodeName(m_dir.path()) + '/';
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xe9.txt"));
    ASSERT_TRUE(RawTree::MakeFile(base + "x\xe9.txt"));
    ASSERT_TRUE(RawTree::MakeFolder(base + "d\xe9j\xe0"));
    const int legacyText = IconOnDisk(m_icons, PathBytes::Decode(base + "caf\xe9.txt"));
    const int legacyFolder = IconOnDisk(m_icons, PathBytes::Decode(base + "d\xe9j\xe0"));
    EXPECT_GE(legacyText, 0);
    EXPECT_GE(legacyFolder, 0);
    EXPECT_EQ(m_provider.asked, (QStringList{QStringLiteral("<file>"), QStringLiteral("<folder>")}));
    EXPECT_EQ(IconOnDisk(m_icons, File(QStringLiteral("plain"))), legacyText);

    const int text = IconOnDisk(m_icons, File(QStringLiteral("b.txt")));
    EXPECT_NE(text, legacyText);
    // The same kind of name that got the generic picture above now gets that of "b.txt", and the
    // list below shows that no further question was needed for it.
    EXPECT_EQ(IconOnDisk(m_icons, PathBytes::Decode(base + "x\xe9.txt")), text);
    EXPECT_EQ(m_provider.asked,
              (QStringList{QStringLiteral("<file>"), QStringLiteral("<folder>"), QStringLiteral("b.txt")}));
}

// An odd byte in an extension is that byte, not U+FFFD: such a legacy name is
// not of the type of a name that holds U+FFFD there.
TEST_F(ItemIconsTest, OddBytesOfAnExtensionAreNoReplacementCharacters)
{
    const QByteArray base = QFile::encodeName(m_dir.path()) + '/';
    // EF BF BD is the valid UTF-8 form of U+FFFD, so this name can be reached and is asked for by
    // name, while the lone E9 in the next one cannot.
    ASSERT_TRUE(RawTree::MakeFile(base + "a.t\xef\xbf\xbdx"));
    ASSERT_TRUE(RawTree::MakeFile(base + "b.T\xe9X"));
    const int replacement = IconOnDisk(m_icons, PathBytes::Decode(base + "a.t\xef\xbf\xbdx"));
    const int legacy = IconOnDisk(m_icons, PathBytes::Decode(base + "b.T\xe9X"));
    EXPECT_NE(legacy, replacement);
    EXPECT_EQ(m_provider.asked, (QStringList{QStringLiteral("a.t\uFFFDx"), QStringLiteral("<file>")}));
    // The letters T and X are lowered and the odd byte stays. The expected text goes through the
    // same Decode, so the check does not depend on how that byte is represented in a QString.
    EXPECT_EQ(IconTypeOf(PathBytes::Decode(base + "b.T\xe9X"), S_IFREG).extension,
              PathBytes::Decode("t\xe9x"));
}

TEST_F(ItemIconsTest, RowPictureIsSixteenPixelsAndKeepsItsTransparency)
{
    const int id = IconOnDisk(m_icons, File(QStringLiteral("a.txt")));
    ASSERT_GE(id, 0);
    ItemRow row;
    row.originalName = QStringLiteral("a.txt");
    row.icon = id;
    ASSERT_TRUE(m_model.AppendRow(row));
    const QIcon icon = m_model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16)}));
    // The ratio of 1.0 asks for 16 real pixels whatever the screen's scale, so the size and the
    // pixel at 8,8 mean the same on every machine.
    const QImage image = icon.pixmap(QSize(16, 16), 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_TRUE(image.hasAlphaChannel());
    // Alpha runs from 0 to 255, so 128 is about half transparent. Values from 126 to 130 pass,
    // which leaves room for rounding.
    EXPECT_NEAR(qAlpha(image.pixel(8, 8)), 128, 2);
}

TEST_F(ItemIconsTest, NoProviderGivesNoIcon)
{
    m_icons.SetProvider(nullptr);
    EXPECT_EQ(IconOnDisk(m_icons, File(QStringLiteral("a.txt"))), -1);
    EXPECT_EQ(IconOnDisk(m_icons, Folder(QStringLiteral("d"))), -1);
    EXPECT_TRUE(m_provider.asked.isEmpty());
}

// The empty answer is remembered for the type too: the second .xyz file gets -1 without a new
// question, so a folder full of such files costs one.
TEST_F(ItemIconsTest, ProviderWithoutAPictureIsAskedOncePerType)
{
    m_provider.giveNothing = true;
    EXPECT_EQ(IconOnDisk(m_icons, File(QStringLiteral("a.xyz"))), -1);
    EXPECT_EQ(IconOnDisk(m_icons, File(QStringLiteral("b.xyz"))), -1);
    EXPECT_EQ(m_provider.asked.size(), 1);
}

// Unlike a dangling link, which exists itself and has a type, a path with nothing at it stops
// before the provider is reached.
TEST_F(ItemIconsTest, MissingItemHasNoIconAndAsksNothing)
{
    EXPECT_EQ(IconOnDisk(m_icons, Path(QStringLiteral("missing.txt"))), -1);
    EXPECT_TRUE(m_provider.asked.isEmpty());
}

// The path is the same both times, so a different number and one question to the new provider show
// that the answer kept from the old one was dropped.
TEST_F(ItemIconsTest, NewProviderIsAskedAfresh)
{
    const QString a = File(QStringLiteral("a.txt"));
    const int first = IconOnDisk(m_icons, a);
    FakeIconProvider other;
    m_icons.SetProvider(&other);
    const int second = IconOnDisk(m_icons, a);
    EXPECT_NE(first, second);
    EXPECT_EQ(other.asked.size(), 1);
}

struct TypeCase
{
    // Picks the item that Make builds and is also the test's name, so it must be unique and hold
    // only letters, digits and underscores.
    std::string name;
    IconType::Kind kind;
    bool link;
    QString extension;
};

// GoogleTest finds this through the type's namespace; without it, a failing case would be printed
// as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from Test, so the
// helpers for files, folders and links can be used here too.
class IconTypeOnDiskTest : public ItemIconsTest, public ::testing::WithParamInterface<TypeCase>
{
protected:
    // Each case's item is made by its name.
    QString Make(const std::string& name)
    {
        if (name == "Folder")
            return Folder(QStringLiteral("Some.Dir"));
        if (name == "FileWithExtension")
            return File(QStringLiteral("Photo.JPG"));
        if (name == "HiddenFileWithoutExtension")
            return File(QStringLiteral(".bashrc"));
        if (name == "Executable")
            return File(QStringLiteral("build.SH"), true);
        if (name == "LinkToFolder")
            return Link(QStringLiteral("l"), Folder(QStringLiteral("target")));
        // Link and target have different extensions on purpose: the expected "link" shows that the
        // link's own name is what counts.
        if (name == "LinkToFile")
            return Link(QStringLiteral("doc.link"), File(QStringLiteral("doc.pdf")));
        if (name == "DanglingLink")
            return Link(QStringLiteral("dangling.txt"), Path(QStringLiteral("nothing")));
        // Every name not matched above ends up here, a misspelled one included, so a new case
        // needs its own branch before this.
        const QString fifo = Path(QStringLiteral("pipe.fifo"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        return fifo;
    }
};

TEST_P(IconTypeOnDiskTest, TypeOfTheItemItself)
{
    const TypeCase& c = GetParam();
    const std::optional<IconType> type = IconTypeOnDisk(Make(c.name));
    // Fatal, because the lines below read through the optional.
    ASSERT_TRUE(type);
    EXPECT_EQ(type->kind, c.kind);
    EXPECT_EQ(type->link, c.link);
    EXPECT_EQ(type->extension, c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Items, IconTypeOnDiskTest,
    ::testing::Values(TypeCase{"Folder", IconType::Kind::Folder, false, QString()},
                      TypeCase{"FileWithExtension", IconType::Kind::File, false, QStringLiteral("jpg")},
                      TypeCase{"HiddenFileWithoutExtension", IconType::Kind::File, false, QString()},
                      TypeCase{"Executable", IconType::Kind::Executable, false, QStringLiteral("sh")},
                      TypeCase{"LinkToFolder", IconType::Kind::Folder, true, QString()},
                      TypeCase{"LinkToFile", IconType::Kind::File, true, QStringLiteral("link")},
                      TypeCase{"DanglingLink", IconType::Kind::Missing, true, QString()},
                      TypeCase{"Fifo", IconType::Kind::Other, false, QString()}),
    [](const ::testing::TestParamInfo<TypeCase>& testCase) { return testCase.param.name; });

TEST(IconTypeOnDisk, NothingForAMissingPath)
{
    EXPECT_FALSE(IconTypeOnDisk(QStringLiteral("/proc/no/such/item")));
}

} // namespace
