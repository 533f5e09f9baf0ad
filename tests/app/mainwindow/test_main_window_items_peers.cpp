// SPDX-License-Identifier: GPL-3.0-or-later
// Go to location and the list's double click with the real desktop services
// and real peers: a stand-in file manager on a private session bus, and
// stand-in programs alone on PATH.
#include "app/MainWindowHarness.h"
#include "app/ModalAnswerers.h"

#include "app/widgets/ListboxView.h"
#include "app/windows/MessageBoxes.h"
#include "common/DesktopPeers.h"
#include "common/FileUrl.h"
#include "common/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const auto* const kPeers = UseDesktopPeers();

using Strings = std::vector<std::string>;

class RevealTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The peers must exist before their bus address is read below.
        ASSERT_NE(Peers(), nullptr);
        ASSERT_TRUE(m_dir.isValid());
        m_fileManager = std::make_unique<FakeFileManager>(Peers()->bus.Address());
        ASSERT_TRUE(m_fileManager->IsRegistered());
    }

    void TearDown() override
    {
        m_fileManager.reset();
        MainWindowTest::TearDown();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Adds the items of these names, in this order; a name ending with "/"
    // is a folder.
    void AddItems(const QStringList& names)
    {
        for (const QString& name : names) {
            if (name.endsWith(u'/')) {
                // The slash only marks a folder: "Photos/" creates "Photos", though the window is
                // still given the path with its slash.
                ASSERT_TRUE(QDir(m_dir.path()).mkdir(name.chopped(1)));
            } else {
                // Opening for writing creates an empty file, closed at the end of this block,
                // before the window is given its path.
                QFile file(Path(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            Window().AddItem(Path(name));
        }
        // Every name must have become a row, because the tests use positions in names as row
        // numbers.
        ASSERT_EQ(Window().Items().Count(), names.size());
    }

    // The items the file manager was asked to show, one call each.
    Strings Shown() const
    {
        Strings shown;
        for (const ShowItemsCall& call : m_fileManager->Calls()) {
            EXPECT_EQ(call.uris.size(), 1u);
            // A call without URIs still adds an entry, so the result's size stays equal to the
            // number of calls.
            shown.push_back(call.uris.empty() ? std::string() : call.uris.front());
        }
        return shown;
    }

    std::string Url(const QString& name) const { return FileUrl(Path(name)); }

    QTemporaryDir m_dir;
    std::unique_ptr<FakeFileManager> m_fileManager;
};

TEST_F(RevealTest, EachSelectedItemIsShownInListOrderFoldersAsFolders)
{
    AddItems({u"b report.pdf"_s, u"Holiday Photos/"_s, u"a.txt"_s, u"left out.txt"_s});
    // Chosen out of row order on purpose: rows 2, 0, 1 must still be shown as 0, 1, 2, and row 3
    // not at all.
    Select({2, 0, 1});
    const BoxAnswerer<NotifyBase> boxes(QStringLiteral("btnOk"));

    Window().OpenInFinder();

    EXPECT_EQ(Shown(), (Strings{Url(u"b report.pdf"_s), Url(u"Holiday Photos"_s), Url(u"a.txt"_s)}));
    EXPECT_TRUE(boxes.Messages().isEmpty());
}

TEST_F(RevealTest, AnItemGoneFromDiskIsPassedOverInSilence)
{
    AddItems({u"a.txt"_s, u"gone.txt"_s, u"c.txt"_s});
    // Removed only after it was added, so its row remains while the file is gone.
    ASSERT_TRUE(QFile::remove(Path(u"gone.txt"_s)));
    const BoxAnswerer<NotifyBase> boxes(QStringLiteral("btnOk"));

    Select({1});
    Window().OpenInFinder();
    EXPECT_TRUE(Shown().empty());

    Select({0, 1, 2});
    Window().OpenInFinder();
    // The calls accumulate over the test, but the first reveal made none, so these two come from
    // the second.
    EXPECT_EQ(Shown(), (Strings{Url(u"a.txt"_s), Url(u"c.txt"_s)}));
    EXPECT_TRUE(boxes.Messages().isEmpty());
}

struct FailureCase
{
    const char* name;
    QList<int> selected;
    QStringList messages;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class RevealFailure : public RevealTest, public ::testing::WithParamInterface<FailureCase>
{
};

// The file manager answers with an error, and the offscreen platform cannot
// open the folder instead: the reveal fails. Only a single selected row says so.
TEST_P(RevealFailure, IsToldOnlyWhenOneRowIsSelected)
{
    if (PlatformOpensUrls())
        GTEST_SKIP() << "the folder would open in the default application instead";
    const FailureCase& c = GetParam();
    AddItems({u"a.txt"_s, u"Photos/"_s, u"c.txt"_s});
    m_fileManager->SetFailing(true);
    Select(c.selected);
    const BoxAnswerer<NotifyBase> boxes(QStringLiteral("btnOk"));

    Window().OpenInFinder();

    EXPECT_EQ(boxes.Messages(), c.messages);
    // Failed calls are recorded too: with three rows selected, three calls show that one failure
    // does not stop the rest.
    EXPECT_EQ(Shown().size(), size_t(c.selected.size()));
}

// The single-row cases differ in wording for a file and a folder; with several rows, the empty
// list means no notice at all.
INSTANTIATE_TEST_SUITE_P(
    ItemList, RevealFailure,
    ::testing::Values(FailureCase{"OneFile", {0}, {u"Unable to display file in the file manager."_s}},
                      FailureCase{"OneFolder", {1}, {u"Unable to display the folder in the file manager."_s}},
                      FailureCase{"TwoRows", {0, 1}, {}}, FailureCase{"ThreeRows", {0, 1, 2}, {}}),
    [](const ::testing::TestParamInfo<FailureCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(RevealTest, ADoubleClickShowsTheSelectedItem)
{
    AddItems({u"a.txt"_s, u"b.txt"_s});
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QPoint row1 = List()->visualRect(Window().Items().index(1, 0)).center();

    // A double click is a click and then the double click itself.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, row1);

    // One entry in all, so the click and double click together reveal the item once.
    EXPECT_EQ(Shown(), (Strings{Url(u"b.txt"_s)}));
}

TEST_F(RevealTest, ADoubleClickWithSeveralRowsSelectedShowsThemAll)
{
    AddItems({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s});
    QWidget* viewport = List()->viewport();
    auto centre = [&](int row) { return List()->visualRect(Window().Items().index(row, 0)).center(); };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(0));

    // Extends the selection from row 0, clicked above, to row 2; row 3 stays out.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre(2));
    // Shift is held here too, since a plain press could reduce the selection to the row under the
    // pointer.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre(2));

    EXPECT_EQ(Shown(), (Strings{Url(u"a.txt"_s), Url(u"b.txt"_s), Url(u"c.txt"_s)}));
}

} // namespace
