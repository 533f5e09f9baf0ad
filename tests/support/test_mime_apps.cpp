// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop has an application for a file, read from desktop
// entries, their caches and mimeapps.list files in folders of the test's own.
#include "support/MimeApps.h"

#include "common/CaseName.h"
#include "common/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// One file of the desktop's configuration, by its place under the test's
// folder and its text.
struct DesktopFile
{
    const char* path;
    const char* text;
};

struct LookupCase
{
    const char* name;
    std::vector<DesktopFile> files;
    const char* item; // a file name, or a folder when it ends with "/"
    bool expected;
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

// Where the lookup looks: a user's data and config folders and a system one.
constexpr char kUserData[] = "home/share";
constexpr char kUserConfig[] = "home/config";
constexpr char kSystemData[] = "usr/share";
constexpr char kSystemConfig[] = "etc/xdg";

// The types come from the system's shared MIME database, reached through a
// folder of its own that lives as long as the test program: the database
// notes its folders for a while.
QString TypesFolder()
{
    static QTemporaryDir folder;
    static const bool linked = QFile::link(QStringLiteral("/usr/share/mime"),
                                           folder.filePath(QStringLiteral("mime")));
    return linked ? folder.path() : QString();
}

class MimeAppsTest : public ::testing::TestWithParam<LookupCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_FALSE(TypesFolder().isEmpty()) << "no shared MIME database: install shared-mime-info";
        m_guards.push_back(std::make_unique<EnvironmentGuard>("XDG_DATA_HOME", Path(kUserData).toUtf8()));
        m_guards.push_back(std::make_unique<EnvironmentGuard>("XDG_CONFIG_HOME", Path(kUserConfig).toUtf8()));
        m_guards.push_back(std::make_unique<EnvironmentGuard>(
            "XDG_DATA_DIRS", (Path(kSystemData) + u':' + TypesFolder()).toUtf8()));
        m_guards.push_back(
            std::make_unique<EnvironmentGuard>("XDG_CONFIG_DIRS", Path(kSystemConfig).toUtf8()));
        for (const char* folder : {kUserData, kUserConfig, kSystemData, kSystemConfig})
            ASSERT_TRUE(QDir().mkpath(Path(folder) + QStringLiteral("/applications")));
    }

    QString Path(const char* relative) const { return m_root.filePath(QString::fromUtf8(relative)); }

    void Write(const DesktopFile& file) const
    {
        const QString path = Path(file.path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.text);
    }

    QString Item(const char* name) const
    {
        const QString path = Path("items/") + QString::fromUtf8(name);
        if (path.endsWith(u'/')) {
            EXPECT_TRUE(QDir().mkpath(path));
        }
        return path;
    }

private:
    QTemporaryDir m_root;
    std::vector<std::unique_ptr<EnvironmentGuard>> m_guards;
};

TEST_P(MimeAppsTest, FindsAnApplicationAsTheDesktopDoes)
{
    const LookupCase& c = GetParam();
    for (const DesktopFile& file : c.files)
        Write(file);
    EXPECT_EQ(MimeApps::HasApplication(Item(c.item), QStringLiteral("tessivar-rename.desktop")), c.expected);
}

constexpr char kViewer[] =
    "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=image/png;\n";
constexpr char kEditor[] =
    "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\nMimeType=text/plain;\n";
constexpr char kFiles[] =
    "[Desktop Entry]\nType=Application\nName=Files\nExec=files %U\nMimeType=inode/directory;\n";
constexpr char kPlain[] = "[Desktop Entry]\nType=Application\nName=Plain\nExec=plain %f\n";
constexpr char kOwn[] = "[Desktop Entry]\nType=Application\nName=Tessivar Rename\nExec=tessivar-rename %F\n"
                        "MimeType=application/octet-stream;text/plain;inode/directory;\n";
constexpr char kHidden[] =
    "[Desktop Entry]\nType=Application\nName=Viewer\nHidden=true\nMimeType=image/png;\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Desktops, MimeAppsTest, ::testing::Values(
    LookupCase{"NothingInstalled", {}, "photo.png", false},
    LookupCase{"AnEntryNamesTheType", {{"usr/share/applications/viewer.desktop", kViewer}}, "photo.png", true},
    LookupCase{"AnEntryForAnotherType", {{"usr/share/applications/viewer.desktop", kViewer}}, "notes.txt", false},
    LookupCase{"AParentTypeCounts", {{"usr/share/applications/editor.desktop", kEditor}}, "main.c", true},
    LookupCase{"AFolderIsAnInodeDirectory", {{"usr/share/applications/files.desktop", kFiles}}, "Music/", true},
    LookupCase{"TheCacheNamesTheEntry", {{"usr/share/applications/plain.desktop", kPlain},
                                         {"usr/share/applications/mimeinfo.cache", "[MIME Cache]\nimage/png=plain.desktop;\n"}}, "photo.png", true},
    LookupCase{"TheCacheNamesAMissingEntry", {{"usr/share/applications/mimeinfo.cache", "[MIME Cache]\nimage/png=gone.desktop;\n"}}, "photo.png", false},
    LookupCase{"TheUsersDefault", {{"home/share/applications/plain.desktop", kPlain},
                                   {"home/config/mimeapps.list", "[Default Applications]\nimage/png=plain.desktop\n"}}, "photo.png", true},
    LookupCase{"TheUsersAddedAssociation", {{"usr/share/applications/plain.desktop", kPlain},
                                            {"home/config/mimeapps.list", "[Added Associations]\nimage/png=plain.desktop;\n"}}, "photo.png", true},
    LookupCase{"TheUsersRemovedAssociation", {{"usr/share/applications/viewer.desktop", kViewer},
                                              {"home/config/mimeapps.list", "[Removed Associations]\nimage/png=viewer.desktop;\n"}}, "photo.png", false},
    LookupCase{"AHiddenEntryIsNone", {{"usr/share/applications/viewer.desktop", kViewer},
                                      {"home/share/applications/viewer.desktop", kHidden}}, "photo.png", false},
    LookupCase{"AnEntryInASubfolder", {{"usr/share/applications/kde/viewer.desktop", kViewer}}, "photo.png", true},
    LookupCase{"TheCacheNamesAnEntryInASubfolder", {{"usr/share/applications/kde/plain.desktop", kPlain},
                                                    {"usr/share/applications/mimeinfo.cache", "[MIME Cache]\nimage/png=kde-plain.desktop;\n"}}, "photo.png", true},
    LookupCase{"TheUsersDefaultInASubfolder", {{"home/share/applications/my-apps/plain.desktop", kPlain},
                                               {"home/config/mimeapps.list", "[Default Applications]\nimage/png=my-apps-plain.desktop\n"}}, "photo.png", true},
    LookupCase{"AnEntryInASubfolderHasAnIdOfItsOwn", {{"usr/share/applications/viewer.desktop", kViewer},
                                                  {"home/share/applications/viewer.desktop", kHidden},
                                                  {"home/share/applications/kde/viewer.desktop", kViewer}}, "photo.png", true},
    LookupCase{"ThisProgramIsNoneForAFile", {{"usr/share/applications/tessivar-rename.desktop", kOwn}}, "notes.txt", false},
    LookupCase{"ThisProgramIsNoneForAFolder", {{"usr/share/applications/tessivar-rename.desktop", kOwn}}, "Music/", false}
), CaseName<LookupCase>);
// clang-format on

} // namespace
