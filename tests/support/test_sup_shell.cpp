// SPDX-License-Identifier: GPL-3.0-or-later
// The shell services' steps, order and messages, with the desktop services
// replaced by a double that writes down every call.
#include "support/SupShell.h"

#include "common/FakeDesktop.h"
#include "common/RawTree.h"
#include "support/Folders.h"
#include "support/PathBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Strings = std::vector<std::string>;

// Spelled out here rather than taken from the shell services, so a change of wording there makes
// these tests fail.
const char* const kFileMissing = "The file does not exist.";
const char* const kFileNotShown = "Unable to display file in the file manager.";
const char* const kFolderNotShown = "Unable to display the folder in the file manager.";
const char* const kManualMissing = "Help manual was not found, it is missing from the resources.";
const char* const kManualNotOpened = "Unable to open the help manual.";

// gtest prints a std::string as readable text when a comparison fails.
std::string S(const QString& text)
{
    return text.toStdString();
}

class SupShellTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // The resources path outlives the fixture, and a test may have pointed it into m_folder, which
    // is deleted right after this.
    void TearDown() override { Folders::SetResources(QString()); }

    // A path inside the test folder; "{dir}" in expected calls stands for the folder.
    QString Path(const QString& relative) const { return m_folder.filePath(relative); }

    // Makes an empty file; its folder must already exist. The helpers use EXPECT because ASSERT
    // returns without a value and so works only in void functions. After a failure the test
    // therefore runs on with a path that is not there.
    QString MakeFile(const QString& relative)
    {
        QFile file(Path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << S(relative);
        return Path(relative);
    }

    // Makes missing parents too, and an existing folder counts as success.
    QString MakeFolder(const QString& relative)
    {
        EXPECT_TRUE(QDir().mkpath(Path(relative))) << S(relative);
        return Path(relative);
    }

    // The target is taken as it stands and need not exist, which is how the dangling links are
    // made.
    QString MakeLink(const QString& target, const QString& relative)
    {
        EXPECT_TRUE(QFile::link(target, Path(relative))) << S(relative);
        return Path(relative);
    }

    Strings Expanded(const Strings& calls) const
    {
        Strings expanded;
        const std::string dir = S(m_folder.path());
        const std::string dirUrl = FileUrl(m_folder.path());
        for (std::string call : calls) {
            for (const auto& [mark, value] :
                 {std::pair{std::string("{dirurl}"), dirUrl}, std::pair{std::string("{dir}"), dir}}) {
                // Each search begins again at the start of the text, so a value must not contain
                // its own mark or the loop would not end. The closing brace keeps "{dir}" from
                // matching inside "{dirurl}", so the order of the two marks does not matter.
                for (auto at = call.find(mark); at != std::string::npos; at = call.find(mark))
                    call.replace(at, mark.size(), value);
            }
            expanded.push_back(call);
        }
        return expanded;
    }

    QTemporaryDir m_folder;
    // New for each test, so the recorded calls begin empty. Unless a test says otherwise, no
    // viewer is installed and showing an item, opening a URL and starting a program all succeed.
    FakeDesktop m_desktop;
};

// --- Revealing a file -------------------------------------------------------

enum class Item { File, Folder, Missing, LinkToFile, LinkToFolder, DanglingLink, Relative, Empty, Root };

// One table row serves both the file and the folder tests: the item to lay out, how the desktop
// double answers, and what must come of it.
struct RevealCase
{
    const char* label;
    Item item;
    // What the double returns for ShowItem; false makes the code under test fall back to OpenUrl.
    bool fileManagerAnswers;
    // What the double returns for OpenUrl; it matters only when the file manager did not answer.
    bool folderOpens;
    bool showErrors;
    const char* message;
    // The full list in order, so a call too many fails as well. An empty list means that the
    // desktop must not be asked at all.
    Strings calls;
};

// gtest finds this by the type of its argument and prints the label in place of the raw bytes of
// the struct.
void PrintTo(const RevealCase& c, std::ostream* out)
{
    *out << c.label;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RevealTest : public SupShellTest, public ::testing::WithParamInterface<RevealCase>
{
protected:
    // Lays out the item of the case and gives the path the caller hands over.
    QString Arrange(Item item)
    {
        // The folder is handed over with a trailing slash, which the expected calls no longer
        // have. For Relative the file does exist, but in the test folder and not in the working
        // directory, so the name alone does not lead to it.
        switch (item) {
        case Item::File: return MakeFile(QStringLiteral("photo.jpg"));
        case Item::Folder: MakeFolder(QStringLiteral("Photos")); return Path(QStringLiteral("Photos/"));
        case Item::Missing: return Path(QStringLiteral("gone.jpg"));
        case Item::LinkToFile:
            MakeFolder(QStringLiteral("real"));
            return MakeLink(MakeFile(QStringLiteral("real/photo.jpg")), QStringLiteral("link.jpg"));
        case Item::LinkToFolder:
            return MakeLink(MakeFolder(QStringLiteral("real/Photos")), QStringLiteral("link"));
        case Item::DanglingLink:
            return MakeLink(Path(QStringLiteral("nowhere.jpg")), QStringLiteral("dangling.jpg"));
        case Item::Relative: MakeFile(QStringLiteral("photo.jpg")); return QStringLiteral("photo.jpg");
        case Item::Empty: return QString();
        case Item::Root: return QStringLiteral("/");
        }
        return QString();
    }

    // Must run before the call under test, because the double gives its answers as they are set at
    // that moment.
    void Prepare()
    {
        m_desktop.SetShowItemResult(GetParam().fileManagerAnswers);
        m_desktop.SetOpenUrlResult(GetParam().folderOpens);
    }
};

// Found by both suites below. They may repeat labels such as "BothFailReported" because the
// suite's name is part of the full test name.
std::string CaseName(const ::testing::TestParamInfo<RevealCase>& testCase)
{
    return testCase.param.label;
}

class ShowFileTest : public RevealTest
{
};

TEST_P(ShowFileTest, RevealsOrReports)
{
    Prepare();
    const QString path = Arrange(GetParam().item);
    // One side is a std::string, so the message is compared by its text and not by its pointer.
    EXPECT_EQ(S(SupShell::ShowFileInFinder(m_desktop, path, GetParam().showErrors)), GetParam().message);
    EXPECT_EQ(m_desktop.Calls(), Expanded(GetParam().calls));
}

// The file manager is asked first and the containing folder is opened only if it fails, so
// BothFailSilent makes the same two calls as BothFailReported and differs only in the message.
// Links are resolved before either step: link.jpg leads to real/photo.jpg, so its fallback opens
// "real" and not the folder that holds the link. A path that is missing, dangling, relative or
// empty ends before the desktop is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowFileTest,
    ::testing::Values(
        RevealCase{"FileManagerShowsIt", Item::File, true, true, true, "", {"ShowItem {dir}/photo.jpg"}},
        RevealCase{"NoFileManagerOpensTheFolder",
                   Item::File,
                   false,
                   true,
                   true,
                   "",
                   {"ShowItem {dir}/photo.jpg", "OpenUrl {dirurl}"}},
        RevealCase{"BothFailReported",
                   Item::File,
                   false,
                   false,
                   true,
                   kFileNotShown,
                   {"ShowItem {dir}/photo.jpg", "OpenUrl {dirurl}"}},
        RevealCase{"BothFailSilent",
                   Item::File,
                   false,
                   false,
                   false,
                   "",
                   {"ShowItem {dir}/photo.jpg", "OpenUrl {dirurl}"}},
        RevealCase{"MissingReported", Item::Missing, true, true, true, kFileMissing, {}},
        RevealCase{"MissingSilent", Item::Missing, true, true, false, "", {}},
        RevealCase{"LinkRevealsItsTarget",
                   Item::LinkToFile,
                   true,
                   true,
                   true,
                   "",
                   {"ShowItem {dir}/real/photo.jpg"}},
        RevealCase{"LinkFallbackOpensTheTargetsFolder",
                   Item::LinkToFile,
                   false,
                   true,
                   true,
                   "",
                   {"ShowItem {dir}/real/photo.jpg", "OpenUrl {dirurl}/real"}},
        RevealCase{"DanglingLinkIsMissing", Item::DanglingLink, true, true, true, kFileMissing, {}},
        RevealCase{"RelativePathIsMissing", Item::Relative, true, true, true, kFileMissing, {}},
        RevealCase{"EmptyPathIsMissing", Item::Empty, true, true, true, kFileMissing, {}},
        RevealCase{"AFolderExistsToo", Item::Folder, true, true, true, "", {"ShowItem {dir}/Photos"}}),
    CaseName);

// A name that is not valid UTF-8 exists like any other: revealed, and its
// folder opened by the folder's own bytes when no file manager answers.
TEST_F(SupShellTest, LegacyNamedItemsAreRevealedByTheirBytes)
{
    const QByteArray base = QFile::encodeName(m_folder.path()) + '/';
    // In these literals \xe9 and \xe0 are single bytes that are not valid UTF-8 where they stand.
    // A hex escape runs on as long as hex digits follow; here "j", "/" or the end of the literal
    // stops it.
    ASSERT_TRUE(RawTree::MakeFolder(base + "d\xe9j\xe0"));
    ASSERT_TRUE(RawTree::MakeFile(base + "d\xe9j\xe0/caf\xe9"));
    // The system call takes the raw bytes as they are. The target is relative and is resolved from
    // the folder that holds the link.
    ASSERT_EQ(::symlink("d\xe9j\xe0/caf\xe9", (base + "link").constData()), 0);
    // Each reveal now has to go on to OpenUrl, where the encoded folder name can be seen.
    m_desktop.SetShowItemResult(false);
    // Each odd byte is escaped by itself, so \xe9 is %E9; had it passed through text as a letter,
    // the UTF-8 form %C3%A9 would stand here.
    const std::string folderUrl = "OpenUrl file://" + base.toStdString() + "d%E9j%E0";

    // The file, the link to it and the file handed to the folder service all lie in or lead to the
    // same folder, so the three calls share one expected URL.
    EXPECT_EQ(S(SupShell::ShowFileInFinder(m_desktop, PathBytes::Decode(base + "d\xe9j\xe0/caf\xe9"), true)),
              "");
    EXPECT_EQ(S(SupShell::ShowFileInFinder(m_desktop, PathBytes::Decode(base + "link"), true)), "");
    EXPECT_EQ(
        S(SupShell::ShowFolderInFinder(m_desktop, PathBytes::Decode(base + "d\xe9j\xe0/caf\xe9"), true)), "");
    // Three reveals of two calls each: ShowItem at 0, 2 and 4, OpenUrl at 1, 3 and 5. The size is
    // asserted first so that the indexing below stays in range.
    ASSERT_EQ(m_desktop.Calls().size(), 6u);
    EXPECT_EQ(m_desktop.Calls()[1], folderUrl);
    EXPECT_EQ(m_desktop.Calls()[3], folderUrl);
    EXPECT_EQ(m_desktop.Calls()[5], folderUrl);
}

// --- Revealing a folder -----------------------------------------------------

class ShowFolderTest : public RevealTest
{
};

// The folder service goes through the same steps as ShowFileTest; the table below shows where its
// rules differ.
TEST_P(ShowFolderTest, RevealsOrReports)
{
    Prepare();
    const QString path = Arrange(GetParam().item);
    EXPECT_EQ(S(SupShell::ShowFolderInFinder(m_desktop, path, GetParam().showErrors)), GetParam().message);
    EXPECT_EQ(m_desktop.Calls(), Expanded(GetParam().calls));
}

// Unlike the file service, this one does not ask whether the item itself exists: gone.jpg is still
// passed to the file manager. Relative and empty paths are dropped without a call and without a
// message, even with errors shown. When the fallback is needed it opens the parent, so Photos
// leads to the test folder. "/" must come through whole and not be emptied when a trailing slash
// is removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowFolderTest,
    ::testing::Values(
        RevealCase{"FileManagerShowsIt", Item::Folder, true, true, true, "", {"ShowItem {dir}/Photos"}},
        RevealCase{"NoFileManagerOpensTheParent",
                   Item::Folder,
                   false,
                   true,
                   true,
                   "",
                   {"ShowItem {dir}/Photos", "OpenUrl {dirurl}"}},
        RevealCase{"BothFailReported",
                   Item::Folder,
                   false,
                   false,
                   true,
                   kFolderNotShown,
                   {"ShowItem {dir}/Photos", "OpenUrl {dirurl}"}},
        RevealCase{"BothFailSilent",
                   Item::Folder,
                   false,
                   false,
                   false,
                   "",
                   {"ShowItem {dir}/Photos", "OpenUrl {dirurl}"}},
        RevealCase{"NoExistenceTest", Item::Missing, true, true, true, "", {"ShowItem {dir}/gone.jpg"}},
        RevealCase{
            "LinkRevealsItsTarget", Item::LinkToFolder, true, true, true, "", {"ShowItem {dir}/real/Photos"}},
        RevealCase{"RelativePathIsPassedOver", Item::Relative, false, false, true, "", {}},
        RevealCase{"EmptyPathIsPassedOver", Item::Empty, false, false, true, "", {}},
        RevealCase{"Root", Item::Root, true, true, true, "", {"ShowItem /"}}),
    CaseName);

// Sets the limit of the NoExistenceTest row above: there only the last part of the path is
// missing, here the folder that would hold it is missing too. Both desktop answers are set to
// fail, so a message would appear if either were asked.
TEST_F(SupShellTest, AFolderInsideAMissingFolderIsPassedOverEvenWithErrorsShown)
{
    m_desktop.SetShowItemResult(false);
    m_desktop.SetOpenUrlResult(false);
    EXPECT_EQ(S(SupShell::ShowFolderInFinder(m_desktop, Path(QStringLiteral("no/such/folder/")), true)), "");
    EXPECT_TRUE(m_desktop.Calls().empty());
}

TEST_F(SupShellTest, EachRevealIsOneRequestInTheCallersOrder)
{
    // Deliberately not in alphabetical order, so sorting the paths or gathering them into one
    // request would be noticed.
    const QStringList paths = {MakeFile(QStringLiteral("b.txt")), MakeFile(QStringLiteral("a.txt")),
                               MakeFile(QStringLiteral("c.txt"))};
    for (const QString& path : paths)
        EXPECT_EQ(SupShell::ShowFileInFinder(m_desktop, path, false), QString());
    EXPECT_EQ(m_desktop.Calls(),
              Expanded({"ShowItem {dir}/b.txt", "ShowItem {dir}/a.txt", "ShowItem {dir}/c.txt"}));
}

// --- Opening a document in a PDF viewer -------------------------------------

const char* const kViewers[] = {"evince", "okular", "atril", "xreader", "qpdfview", "mupdf", "zathura"};

// The lookups expected when the search ends at the given viewer, itself included: "atril" gives
// evince, okular, atril. The last name, "zathura", gives the whole list, which is also what a
// search that finds nothing asks for.
Strings LookedUpUpTo(const std::string& last)
{
    Strings calls;
    for (const char* viewer : kViewers) {
        calls.push_back(std::string("FindProgram ") + viewer);
        if (viewer == last)
            break;
    }
    return calls;
}

class ViewerChoiceTest : public SupShellTest, public ::testing::WithParamInterface<const char*>
{
};

// The first viewer in the order of preference is started, whichever later
// ones are installed too.
TEST_P(ViewerChoiceTest, StartsTheFirstViewerFound)
{
    // Held as a std::string so that the comparison in the loop is between texts and not between
    // pointers.
    const std::string chosen = GetParam();
    bool later = false;
    for (const char* viewer : kViewers) {
        // Checked before the flag is set, so the chosen viewer is added once, under /usr/bin, and
        // only those after it under /opt. For "okular" evince stays absent, okular is in /usr/bin
        // and atril to zathura are in /opt, so the path in the recorded call tells which one was
        // started.
        if (later)
            m_desktop.AddProgram(QString::fromUtf8(viewer),
                                 QStringLiteral("/opt/") + QString::fromUtf8(viewer));
        if (viewer == chosen) {
            m_desktop.AddProgram(QString::fromUtf8(viewer),
                                 QStringLiteral("/usr/bin/") + QString::fromUtf8(viewer));
            later = true;
        }
    }
    const QString document = MakeFile(QStringLiteral("manual.pdf"));

    EXPECT_TRUE(SupShell::OpenWithPreview(m_desktop, document));

    Strings expected = LookedUpUpTo(chosen);
    // The viewer gets a plain path, while the default application is given a URL.
    expected.push_back("StartProgram /usr/bin/" + chosen + " " + S(document));
    EXPECT_EQ(m_desktop.Calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Viewers, ViewerChoiceTest, ::testing::ValuesIn(kViewers),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return std::string(testCase.param);
                         });

TEST_F(SupShellTest, WithoutAViewerTheDefaultApplicationOpensTheDocument)
{
    const QString document = MakeFile(QStringLiteral("manual.pdf"));
    EXPECT_TRUE(SupShell::OpenWithPreview(m_desktop, document));

    // The default application comes in only after all seven viewers have been looked up.
    Strings expected = LookedUpUpTo("zathura");
    expected.push_back("OpenUrl " + FileUrl(document));
    EXPECT_EQ(m_desktop.Calls(), expected);
}

// Only the first viewer found is tried. zathura is installed as well, yet it is not even looked up
// once okular fails to start; the next step is the default application.
TEST_F(SupShellTest, AViewerThatDoesNotStartGivesWayToTheDefaultApplication)
{
    m_desktop.AddProgram(QStringLiteral("okular"), QStringLiteral("/usr/bin/okular"));
    m_desktop.AddProgram(QStringLiteral("zathura"), QStringLiteral("/usr/bin/zathura"));
    m_desktop.SetStartProgramResult(false);
    const QString document = MakeFile(QStringLiteral("manual.pdf"));

    EXPECT_TRUE(SupShell::OpenWithPreview(m_desktop, document));

    Strings expected = LookedUpUpTo("okular");
    expected.push_back("StartProgram /usr/bin/okular " + S(document));
    expected.push_back("OpenUrl " + FileUrl(document));
    EXPECT_EQ(m_desktop.Calls(), expected);
}

// No viewer is installed here, so the failing OpenUrl is the last way left and its result becomes
// the result of the whole call.
TEST_F(SupShellTest, OpenWithPreviewFailsWhenNothingOpensTheDocument)
{
    m_desktop.SetOpenUrlResult(false);
    EXPECT_FALSE(SupShell::OpenWithPreview(m_desktop, MakeFile(QStringLiteral("manual.pdf"))));
}

// A relative name would reach the viewer as an option when it begins with
// "-"; the viewer is given the absolute path.
TEST_F(SupShellTest, TheViewerIsGivenAnAbsolutePath)
{
    m_desktop.AddProgram(QStringLiteral("evince"), QStringLiteral("/usr/bin/evince"));
    // The file is not created: the path is made absolute from the working directory, and whether
    // the document exists is not checked on the way to the viewer.
    EXPECT_TRUE(SupShell::OpenWithPreview(m_desktop, QStringLiteral("--help.pdf")));
    ASSERT_FALSE(m_desktop.Calls().empty());
    EXPECT_EQ(m_desktop.Calls().back(),
              "StartProgram /usr/bin/evince "
                  + S(QDir::current().absoluteFilePath(QStringLiteral("--help.pdf"))));
}

// An empty name is turned away before the first viewer lookup. Made absolute, it would stand for
// the working directory.
TEST_F(SupShellTest, OpenWithPreviewOfNoDocumentDoesNothing)
{
    EXPECT_FALSE(SupShell::OpenWithPreview(m_desktop, QString()));
    EXPECT_TRUE(m_desktop.Calls().empty());
}

// --- The help manual --------------------------------------------------------

TEST_F(SupShellTest, HelpOpensTheManualOfTheResourcesInTheViewer)
{
    // The folder comes first because MakeFile does not create parents.
    Folders::SetResources(MakeFolder(QStringLiteral("Resources")));
    const QString manual = MakeFile(QStringLiteral("Resources/manual.pdf"));
    m_desktop.AddProgram(QStringLiteral("evince"), QStringLiteral("/usr/bin/evince"));

    EXPECT_EQ(S(SupShell::OpenHelpManual(m_desktop)), "");
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(m_desktop.Calls(),
              (Strings{"FindProgram evince", "StartProgram /usr/bin/evince " + S(manual)}));
}

TEST_F(SupShellTest, HelpFallsBackToTheDefaultApplication)
{
    Folders::SetResources(MakeFolder(QStringLiteral("Resources")));
    // No viewer is added, so help goes the same way as OpenWithPreview and ends at the default
    // application.
    const QString manual = MakeFile(QStringLiteral("Resources/manual.pdf"));

    EXPECT_EQ(S(SupShell::OpenHelpManual(m_desktop)), "");
    ASSERT_FALSE(m_desktop.Calls().empty());
    EXPECT_EQ(m_desktop.Calls().back(), "OpenUrl " + FileUrl(manual));
}

// NothingOpensIt is the only state in which the manual is really there; the others fail while it
// is being looked for.
enum class Manual { Missing, Folder, DanglingLink, NoResourcesFolder, NothingOpensIt };

struct HelpCase
{
    const char* label;
    Manual manual;
    const char* message;
};

void PrintTo(const HelpCase& c, std::ostream* out)
{
    *out << c.label;
}

// Each case lays out a resources folder in one of the states of Manual and expects the message
// that belongs to it.
class HelpFailureTest : public SupShellTest, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpFailureTest, Reports)
{
    const QString resources = Path(QStringLiteral("Resources"));
    switch (GetParam().manual) {
    case Manual::Missing:
        MakeFolder(QStringLiteral("Resources"));
        // Gives the folder some other content, so that the case is about the missing manual and
        // not about an empty folder.
        MakeFile(QStringLiteral("Resources/10.png"));
        break;
    // Makes Resources as well, and in it a folder that bears the manual's name. Something by that
    // name exists, but it is no file to open.
    case Manual::Folder: MakeFolder(QStringLiteral("Resources/manual.pdf")); break;
    case Manual::DanglingLink:
        MakeFolder(QStringLiteral("Resources"));
        MakeLink(Path(QStringLiteral("gone.pdf")), QStringLiteral("Resources/manual.pdf"));
        break;
    // The path is still set below, though nothing lies there on disk.
    case Manual::NoResourcesFolder: break;
    case Manual::NothingOpensIt:
        MakeFolder(QStringLiteral("Resources"));
        MakeFile(QStringLiteral("Resources/manual.pdf"));
        m_desktop.SetOpenUrlResult(false);
        break;
    }
    Folders::SetResources(resources);

    EXPECT_EQ(S(SupShell::OpenHelpManual(m_desktop)), GetParam().message);
    // The manual is checked before any viewer is looked up, so the first four states leave the
    // desktop alone. NothingOpensIt does get that far: it looks for viewers and tries OpenUrl
    // before it fails.
    if (GetParam().manual != Manual::NothingOpensIt) {
        EXPECT_TRUE(m_desktop.Calls().empty());
    }
}

// A resources folder that is not there is reported as "unable to open", the same text as when
// nothing opens the manual. The "missing from the resources" text is kept for a folder that exists
// but holds no usable manual.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFailureTest,
    ::testing::Values(HelpCase{"ManualMissing", Manual::Missing, kManualMissing},
                      HelpCase{"ManualIsAFolder", Manual::Folder, kManualMissing},
                      HelpCase{"ManualIsADanglingLink", Manual::DanglingLink, kManualMissing},
                      HelpCase{"NoResourcesFolder", Manual::NoResourcesFolder, kManualNotOpened},
                      HelpCase{"NothingOpensIt", Manual::NothingOpensIt, kManualNotOpened}),
    [](const ::testing::TestParamInfo<HelpCase>& testCase) { return std::string(testCase.param.label); });

} // namespace
