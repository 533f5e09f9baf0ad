// SPDX-License-Identifier: GPL-3.0-or-later
// File icons by type from the icon theme, with an icon theme of the test's
// own: a picture for the exact type, one for a family, none for the rest.
#include "app/pictures/FileTypeIconProvider.h"

#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <ostream>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test a throwaway icon theme on disk that holds just two pictures, text-html and
// image-x-generic, and makes it Qt's current theme before the provider is asked for an icon. Icons
// are told apart by name, and where the theme has no match the expected name comes from a plain
// QFileIconProvider asked about the same file. The theme settings belong to the whole process, so
// they are saved and put back around each test.
class FileTypeIcons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_themes.isValid());
        ASSERT_TRUE(m_files.isValid());
        const QString theme = m_themes.filePath(u"TestTheme"_s);
        ASSERT_TRUE(QDir().mkpath(theme + u"/16x16/mimetypes"_s));
        QFile index(theme + u"/index.theme"_s);
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Qt looks only in the directories that the index lists, so this entry must match the path
        // made above.
        index.write("[Icon Theme]\nName=TestTheme\nDirectories=16x16/mimetypes\n\n"
                    "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n");
        index.close();
        for (const QString& name : {u"text-html"_s, u"image-x-generic"_s}) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(theme + u"/16x16/mimetypes/"_s + name + u".png"_s));
        }
        m_savedPaths = QIcon::themeSearchPaths();
        m_savedTheme = QIcon::themeName();
        // Replaces the search paths instead of adding to them, to keep the machine's own themes
        // there out of the result.
        QIcon::setThemeSearchPaths({m_themes.path()});
        QIcon::setThemeName(u"TestTheme"_s);
    }

    void TearDown() override
    {
        QIcon::setThemeName(m_savedTheme);
        QIcon::setThemeSearchPaths(m_savedPaths);
    }

    // The file exists but is empty, so only its name can tell its type.
    QFileInfo File(const QString& name)
    {
        QFile file(m_files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QFileInfo(file.fileName());
    }

    FileTypeIconProvider m_provider;
    QFileIconProvider m_toolkit;
    QTemporaryDir m_themes;
    QTemporaryDir m_files;
    QStringList m_savedPaths;
    QString m_savedTheme;
};

struct TypeCase
{
    const char* name;
    const char* file;
    const char* icon; // the theme's picture, or "" for the toolkit's
};

// GoogleTest calls this to show a case by its name instead of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes only the parameter interface, because the fixture already derives from Test.
class FileTypeIconCases : public FileTypeIcons, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(FileTypeIconCases, ComeFromTheThemeWhereItHasThem)
{
    const TypeCase& c = GetParam();
    const QFileInfo file = File(QString::fromUtf8(c.file));
    const QIcon icon = m_provider.icon(file);
    // Null icons have empty names, which would compare equal below.
    ASSERT_FALSE(icon.isNull());
    if (*c.icon != '\0')
        EXPECT_EQ(icon.name(), QString::fromUtf8(c.icon));
    else
        EXPECT_EQ(icon.name(), m_toolkit.icon(file).name());
}

INSTANTIATE_TEST_SUITE_P(ItemList, FileTypeIconCases,
                         ::testing::Values(TypeCase{"ExactType", "index.html", "text-html"},
                                           TypeCase{"ExtensionInCapitals", "INDEX.HTM", "text-html"},
                                           TypeCase{"TypeFamily", "photo.png", "image-x-generic"},
                                           TypeCase{"NoPictureInTheTheme", "song.mp3", ""},
                                           TypeCase{"UnknownExtension", "data.zzqx", ""}),
                         [](const ::testing::TestParamInfo<TypeCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(FileTypeIcons, ALinkAndAFolderKeepTheToolkitsPicture)
{
    const QFileInfo target = File(u"photo.png"_s);
    // The link's name ends in .png too, so going by the extension alone would wrongly give the
    // family picture.
    const QString link = m_files.filePath(u"link.png"_s);
    ASSERT_TRUE(QFile::link(target.filePath(), link));
    EXPECT_NE(m_provider.icon(QFileInfo(link)).name(), u"image-x-generic"_s);
    EXPECT_EQ(m_provider.icon(QFileInfo(link)).name(), m_toolkit.icon(QFileInfo(link)).name());
    EXPECT_EQ(m_provider.icon(QFileInfo(m_files.path())).name(),
              m_toolkit.icon(QFileInfo(m_files.path())).name());
}

} // namespace
