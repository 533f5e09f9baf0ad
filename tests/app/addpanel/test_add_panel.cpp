// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own Add panel, worked through its widgets as the user would:
// files and folders chosen together, in the panel's order, a folder opened by
// activating it, the start folder, and cancelling; the columns and their
// orders, hidden items, moving back, forward and up by keyboard, the places,
// the location field's completion and the panel's size.
#include "app/MainWindowHarness.h"

#include "app/addpanel/AddFilesDialog.h"
#include "app/addpanel/AddPanel.h"
#include "common/EnvironmentGuard.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/Folders.h"
#include "support/PathBytes.h"
#include "support/Places.h"
#include "support/SupMisc.h"
#include "support/SupPrefs.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs step on the Add panel once the event loop has shown it. A panel that
// the step leaves open fails the test and is cancelled after a while, so that
// a panel which ignores its answer cannot hang the test program.
void OnPanel(std::function<void(AddFilesDialog*)> step)
{
    QTimer::singleShot(0, [step] {
        auto* panel = qobject_cast<AddFilesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr) << "no Add panel is up";
        QPointer<AddFilesDialog> guard(panel);
        step(panel);
        QTimer::singleShot(10000, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the panel was left open";
                guard->reject();
            }
        });
    });
}

QTableView* ListOf(AddFilesDialog* panel)
{
    return panel->findChild<QTableView*>(u"listView"_s);
}

// The names the panel lists, in its order.
QStringList Listed(AddFilesDialog* panel)
{
    QTableView* list = ListOf(panel);
    QStringList names;
    const QModelIndex root = list->rootIndex();
    for (int r = 0; r < list->model()->rowCount(root); ++r)
        names.append(list->model()->index(r, 0, root).data().toString());
    return names;
}

// Waits until the panel lists exactly these names in this order.
bool WaitForListing(AddFilesDialog* panel, const QStringList& names)
{
    return QTest::qWaitFor([&] { return Listed(panel) == names; }, 10000);
}

void Choose(AddFilesDialog* panel, const QStringList& names)
{
    QTableView* list = ListOf(panel);
    const QModelIndex root = list->rootIndex();
    list->selectionModel()->clearSelection();
    for (const QString& name : names) {
        const int row = int(Listed(panel).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        list->selectionModel()->select(list->model()->index(row, 0, root),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

QPushButton* Button(AddFilesDialog* panel, QDialogButtonBox::StandardButton which)
{
    auto* box = panel->findChild<QDialogButtonBox*>(u"buttonBox"_s);
    return box != nullptr ? box->button(which) : nullptr;
}

class AddPanelTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).canonicalPath();
        for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"sub/d.txt"_s}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
            QFile file(Path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QString Path(const QString& name) const { return m_folder + u'/' + name; }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(AddPanelTest, TwoFilesAndAFolderChosenTogetherAreAddedInPanelOrder)
{
    ASSERT_TRUE(QDir().mkpath(Folders::Documents()));
    QString shownIn;
    QString title;
    OnPanel([&](AddFilesDialog* panel) {
        title = panel->windowTitle();
        shownIn = panel->Folder();
        ASSERT_TRUE(panel->SetFolder(m_folder));
        ASSERT_TRUE(WaitForListing(panel, {u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        Choose(panel, {u"c.txt"_s, u"sub"_s, u"a.txt"_s});
        QPushButton* open = Button(panel, QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->isEnabled());
        open->click();
    });

    Window().AddItems();

    EXPECT_EQ(title, u"Add files/folders"_s);
    EXPECT_EQ(shownIn + u'/', Folders::Documents());
    EXPECT_EQ(OriginalNames(), QStringList({u"sub"_s, u"a.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(Window().Items().PathOf(0), Path(u"sub"_s));
    EXPECT_EQ(Window().InitialPickFolder(), m_folder);
    EXPECT_EQ(Get<QLabel>(u"stCount"_s)->text(), u"3 items in list"_s);

    // The next showing opens where the last chosen item lies; cancelling
    // adds nothing and keeps that folder.
    OnPanel([&](AddFilesDialog* panel) {
        shownIn = panel->Folder();
        ASSERT_TRUE(WaitForListing(panel, {u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        Choose(panel, {u"b.txt"_s});
        QPushButton* cancel = Button(panel, QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    Window().AddItems();
    EXPECT_EQ(shownIn, m_folder);
    EXPECT_EQ(OriginalNames().size(), 3);
    EXPECT_EQ(Window().InitialPickFolder(), m_folder);
}

TEST_F(AddPanelTest, ActivatingAFolderOpensItInsteadOfChoosingIt)
{
    QStringList chosen;
    OnPanel([&](AddFilesDialog* panel) {
        ASSERT_TRUE(WaitForListing(panel, {u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        QTableView* list = ListOf(panel);
        const QModelIndex sub = list->model()->index(0, 0, list->rootIndex());
        list->setCurrentIndex(sub);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(panel->isVisible());
        ASSERT_TRUE(WaitForListing(panel, {u"d.txt"_s}));
        EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
        Choose(panel, {u"d.txt"_s});
        Button(panel, QDialogButtonBox::Open)->click();
    });

    chosen = DialogAddPanel::Instance().Choose(&Window(), m_folder);

    EXPECT_EQ(chosen, QStringList({Path(u"sub/d.txt"_s)}));
}

TEST_F(AddPanelTest, AStartFolderThatIsGoneOpensTheNearestFolderAboveIt)
{
    QString shownIn;
    OnPanel([&](AddFilesDialog* panel) {
        shownIn = panel->Folder();
        panel->reject();
    });

    const QStringList chosen = DialogAddPanel::Instance().Choose(&Window(), Path(u"gone/deeper"_s));

    EXPECT_EQ(shownIn, m_folder);
    EXPECT_TRUE(chosen.isEmpty());
}

// Names that are not valid UTF-8 are listed with a mark where their odd bytes
// are, a legacy-named folder opens, and each chosen item is listed exactly,
// never as its twin spelled with U+FFFD.
TEST_F(AddPanelTest, NamesThatAreNotUtf8AreListedAndChosenExactly)
{
    const QByteArray base = QFile::encodeName(m_folder) + '/';
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xe9"));
    ASSERT_TRUE(RawTree::MakeFile(base + "caf\xef\xbf\xbd"));
    ASSERT_TRUE(RawTree::MakeFolder(base + "d\xe9j\xe0"));
    ASSERT_TRUE(RawTree::MakeFile(base + "d\xe9j\xe0/\xc3\xa9\xff.pdf"));
    // The toolkit cannot remove what it cannot name.
    const auto removeRaw = qScopeGuard([&] {
        ::unlink((base + "d\xe9j\xe0/\xc3\xa9\xff.pdf").constData());
        ::rmdir((base + "d\xe9j\xe0").constData());
        ::unlink((base + "caf\xe9").constData());
    });
    const QString cafe = u"caf\uFFFD"_s;
    const QString deja = u"d\uFFFDj\uFFFD"_s;

    OnPanel([&](AddFilesDialog* panel) {
        ASSERT_TRUE(panel->SetFolder(m_folder));
        ASSERT_TRUE(WaitForListing(panel, {deja, u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, cafe, cafe}));
        // The two rows that look alike are the item and its twin, in that order.
        QTableView* list = ListOf(panel);
        list->selectionModel()->select(list->model()->index(5, 0, list->rootIndex()),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Button(panel, QDialogButtonBox::Open)->click();
    });
    Window().AddItems();

    OnPanel([&](AddFilesDialog* panel) {
        ASSERT_TRUE(WaitForListing(panel, {deja, u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, cafe, cafe}));
        QTableView* list = ListOf(panel);
        list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(WaitForListing(panel, {u"\u00e9\uFFFD.pdf"_s}));
        EXPECT_EQ(PathBytes::Encode(panel->Folder()), base + "d\xe9j\xe0");
        Choose(panel, {u"\u00e9\uFFFD.pdf"_s});
        Button(panel, QDialogButtonBox::Open)->click();
    });
    Window().AddItems();

    ASSERT_EQ(Window().Items().Count(), 2);
    EXPECT_EQ(PathBytes::Encode(Window().Items().PathOf(0)), base + "caf\xe9");
    EXPECT_EQ(PathBytes::Encode(Window().Items().PathOf(1)), base + "d\xe9j\xe0/\xc3\xa9\xff.pdf");
    // The next showing opens in the legacy-named folder.
    EXPECT_EQ(PathBytes::Encode(Window().InitialPickFolder()), base + "d\xe9j\xe0");
}

TEST_F(AddPanelTest, HiddenItemsStayHiddenAndTheParentAndATypedFolderOpen)
{
    ASSERT_TRUE(RawTree::MakeFile(QFile::encodeName(Path(u".hidden"_s))));
    bool stayedOpen = false;
    OnPanel([&](AddFilesDialog* panel) {
        ASSERT_TRUE(WaitForListing(panel, {u"d.txt"_s}));
        auto* up = panel->findChild<QToolButton*>(u"toParentButton"_s);
        ASSERT_NE(up, nullptr);
        up->click();
        ASSERT_TRUE(WaitForListing(panel, {u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        EXPECT_EQ(panel->Folder(), m_folder);

        // Return in the folder field opens the folder typed, blanks around
        // it aside, and chooses nothing.
        Choose(panel, {u"a.txt"_s});
        auto* field = panel->findChild<QLineEdit*>(u"folderField"_s);
        ASSERT_NE(field, nullptr);
        field->setText(u"  "_s + Path(u"sub"_s) + u" "_s);
        QTest::keyClick(field, Qt::Key_Return);
        stayedOpen = panel->isVisible();
        ASSERT_TRUE(WaitForListing(panel, {u"d.txt"_s}));
        EXPECT_EQ(field->text(), Path(u"sub"_s));
        // A folder that is not there leaves the panel where it is.
        field->setText(Path(u"missing"_s));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
        EXPECT_EQ(field->text(), Path(u"sub"_s));
        EXPECT_FALSE(Button(panel, QDialogButtonBox::Open)->isEnabled());
        panel->reject();
    });

    const QStringList chosen = DialogAddPanel::Instance().Choose(&Window(), Path(u"sub"_s));

    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(chosen.isEmpty());
}

// The panel opened on its own, over a folder of files of three sizes, a
// subfolder and hidden items:
//   a.txt (3,000 bytes)  b.txt (10)  c.txt (200)  sub/d.txt  sub/.inner
//   .hidden  .hiddenDir/
class AddFilesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).canonicalPath();
        m_base = QFile::encodeName(m_folder) + '/';
        ASSERT_TRUE(RawTree::MakeFile(m_base + "a.txt", QByteArray(3000, 'a')));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "b.txt", QByteArray(10, 'b')));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "c.txt", QByteArray(200, 'c')));
        ASSERT_TRUE(RawTree::MakeFolder(m_base + "sub"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "sub/d.txt"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + "sub/.inner"));
        ASSERT_TRUE(RawTree::MakeFile(m_base + ".hidden"));
        ASSERT_TRUE(RawTree::MakeFolder(m_base + ".hiddenDir"));
    }

    // The toolkit cannot remove what it cannot name.
    void TearDown() override
    {
        for (const QByteArray& folder : std::as_const(m_rawFolders))
            ::rmdir(folder.constData());
    }

    QString Path(const QString& name) const { return m_folder + u'/' + name; }

    void MakeRawFolder(const QByteArray& name)
    {
        ASSERT_TRUE(RawTree::MakeFolder(m_base + name));
        m_rawFolders.prepend(m_base + name);
    }

    // The panel shown and active, as the user sees it, opened in start.
    static std::unique_ptr<AddFilesDialog> Open(const QString& start)
    {
        auto panel = std::make_unique<AddFilesDialog>(nullptr, start);
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        return panel;
    }

    static QAbstractButton* MoveButton(AddFilesDialog* panel, const QString& name)
    {
        auto* button = panel->findChild<QToolButton*>(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }

    static void ClickHeading(AddFilesDialog* panel, int section)
    {
        QHeaderView* header = ListOf(panel)->horizontalHeader();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    QTemporaryDir m_dir;
    QString m_folder;
    QByteArray m_base;
    QList<QByteArray> m_rawFolders;
};

TEST_F(AddFilesDialogTest, TheButtonSaysAddAndTheListShowsNameSizeAndDate)
{
    const auto panel = Open(m_folder);
    QPushButton* add = Button(panel.get(), QDialogButtonBox::Open);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), u"Add"_s);
    EXPECT_NE(Button(panel.get(), QDialogButtonBox::Cancel), nullptr);

    QTableView* list = ListOf(panel.get());
    QStringList headings;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        headings.append(list->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headings, QStringList({u"Name"_s, u"Size"_s, u"Modified"_s}));
    EXPECT_TRUE(list->horizontalHeader()->isVisible());
    const int a = int(Listed(panel.get()).indexOf(u"a.txt"_s));
    ASSERT_GE(a, 0);
    EXPECT_EQ(list->model()->index(a, 1).data().toString(), u"2.93 KB"_s);
    EXPECT_FALSE(list->model()->index(a, 2).data().toString().isEmpty());
}

TEST_F(AddFilesDialogTest, AClickOnAHeadingSortsByItTheFoldersFirst)
{
    const auto panel = Open(m_folder);
    ASSERT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));

    ClickHeading(panel.get(), 1);
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"b.txt"_s, u"c.txt"_s, u"a.txt"_s}));
    ClickHeading(panel.get(), 1);
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"c.txt"_s, u"b.txt"_s}));
    // The order holds in the next folder opened.
    ASSERT_TRUE(panel->SetFolder(Path(u"sub"_s)));
    ASSERT_TRUE(panel->SetFolder(m_folder));
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"c.txt"_s, u"b.txt"_s}));
    ClickHeading(panel.get(), 0);
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
}

TEST_F(AddFilesDialogTest, CtrlHShowsHiddenItemsWhileThePanelIsOpen)
{
    {
        const auto panel = Open(m_folder);
        QTableView* list = ListOf(panel.get());
        QAction* hidden = nullptr;
        for (QAction* action : list->actions())
            hidden = action->isCheckable() ? action : hidden;
        ASSERT_NE(hidden, nullptr) << "no check action in the list's menu";
        EXPECT_FALSE(hidden->isChecked());

        QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(hidden->isChecked());
        EXPECT_EQ(Listed(panel.get()),
                  QStringList({u".hiddenDir"_s, u"sub"_s, u".hidden"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
        // Into another folder, they stay shown.
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(Listed(panel.get()), QStringList({u".inner"_s, u"d.txt"_s}));

        QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
        EXPECT_FALSE(hidden->isChecked());
        EXPECT_EQ(Listed(panel.get()), QStringList({u"d.txt"_s}));
        QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(Listed(panel.get()), QStringList({u".inner"_s, u"d.txt"_s}));
    }
    // The next opening hides them again.
    const auto panel = Open(m_folder);
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
}

TEST_F(AddFilesDialogTest, BackForwardAndUpByKeyboard)
{
    const QString parent = SupMisc::HoldingFolder(m_folder);
    const auto panel = Open(Path(u"sub"_s));
    QTableView* list = ListOf(panel.get());
    auto* field = panel->findChild<QLineEdit*>(u"folderField"_s);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(MoveButton(panel.get(), u"backButton"_s)->isEnabled());
    EXPECT_FALSE(MoveButton(panel.get(), u"forwardButton"_s)->isEnabled());

    // Backspace edits the typed folder, and goes up in the list.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
    EXPECT_EQ(field->text(), Path(u"su"_s));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(panel->Folder(), m_folder);
    EXPECT_EQ(field->text(), m_folder);
    EXPECT_EQ(Listed(panel.get()), QStringList({u"sub"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));

    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), parent);
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), m_folder);
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
    EXPECT_FALSE(MoveButton(panel.get(), u"backButton"_s)->isEnabled());
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), parent);
    EXPECT_FALSE(MoveButton(panel.get(), u"forwardButton"_s)->isEnabled());

    // Going elsewhere from a folder gone back to forgets the way forward.
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    ASSERT_EQ(panel->Folder(), m_folder);
    EXPECT_TRUE(MoveButton(panel.get(), u"forwardButton"_s)->isEnabled());
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
    EXPECT_FALSE(MoveButton(panel.get(), u"forwardButton"_s)->isEnabled());
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));

    // A folder gone meanwhile is passed over.
    MakeRawFolder("gone");
    ASSERT_TRUE(panel->SetFolder(Path(u"gone"_s)));
    ASSERT_TRUE(panel->SetFolder(m_folder));
    ASSERT_EQ(::rmdir((m_base + "gone").constData()), 0);
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));

    // At the root there is no way up.
    ASSERT_TRUE(panel->SetFolder(u"/"_s));
    EXPECT_FALSE(MoveButton(panel.get(), u"toParentButton"_s)->isEnabled());
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), u"/"_s);
}

// The places come from a home, a config folder and a mount table of the
// test's own.
TEST_F(AddFilesDialogTest, ThePlacesAreListedAndAChosenOneOpensByItsExactBytes)
{
    MakeRawFolder("home");
    MakeRawFolder("home/Documents");
    MakeRawFolder("caf\xe9");
    ASSERT_TRUE(RawTree::MakeFile(m_base + "caf\xe9/photo.jpg"));
    ASSERT_TRUE(QDir().mkpath(Path(u"config/gtk-3.0"_s)));
    ASSERT_TRUE(RawTree::MakeFile(m_base + "config/gtk-3.0/bookmarks",
                                  "file://" + m_base + "caf%E9 Old photos\nsftp://server/home Server\n"));
    ASSERT_TRUE(RawTree::MakeFile(m_base + "mountinfo",
                                  "36 25 8:17 / /media/ann/STICK rw shared:1 - vfat /dev/sdb1 rw\n"));
    const EnvironmentGuard home("HOME", m_base + "home");
    const EnvironmentGuard config("XDG_CONFIG_HOME", m_base + "config");
    Places::SetMountTable(Path(u"mountinfo"_s));
    const auto panel = Open(Path(u"sub"_s));
    Places::SetMountTable({});

    auto* places = panel->findChild<QListWidget*>(u"placesList"_s);
    ASSERT_NE(places, nullptr);
    QStringList labels;
    for (int row = 0; row < places->count(); ++row)
        labels.append(places->item(row)->text());
    EXPECT_EQ(labels, QStringList({u"Home"_s, u"Documents"_s, u"Old photos"_s, u"STICK"_s}));

    const auto click = [&](int row) {
        const QPoint at = places->visualItemRect(places->item(row)).center();
        QTest::mouseClick(places->viewport(), Qt::LeftButton, {}, at);
    };
    click(2);
    EXPECT_EQ(PathBytes::Encode(panel->Folder()), m_base + "caf\xe9");
    EXPECT_EQ(Listed(panel.get()), QStringList({u"photo.jpg"_s}));
    click(1);
    EXPECT_EQ(panel->Folder(), Path(u"home/Documents"_s));
    // A volume that is not there leaves the panel where it is.
    click(3);
    EXPECT_EQ(panel->Folder(), Path(u"home/Documents"_s));
    // Return on a place opens it too; Back returns from it.
    places->setCurrentRow(0);
    QTest::keyClick(places, Qt::Key_Return);
    EXPECT_EQ(panel->Folder(), Path(u"home"_s));
    QTest::keyClick(places, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(panel->Folder(), Path(u"home/Documents"_s));
    ::unlink((m_base + "caf\xe9/photo.jpg").constData());
}

// The completions offered for the typed text, as shown.
QStringList Completions(QCompleter* completer)
{
    QStringList shown;
    QAbstractItemModel* model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown.append(model->index(row, 0).data().toString());
    return shown;
}

TEST_F(AddFilesDialogTest, TheLocationFieldCompletesFolderNamesAndOpensTheChosenOneExactly)
{
    MakeRawFolder("sunny");
    MakeRawFolder("d\xe9j\xe0");
    MakeRawFolder("d\xef\xbf\xbdj\xef\xbf\xbd"); // its twin, spelled with U+FFFD
    ASSERT_TRUE(RawTree::MakeFile(m_base + "sub.txt"));
    const auto panel = Open(m_folder);
    auto* field = panel->findChild<QLineEdit*>(u"folderField"_s);
    ASSERT_NE(field, nullptr);
    QCompleter* completer = field->completer();
    ASSERT_NE(completer, nullptr);
    const auto type = [&](const QString& text) {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    };

    type(m_folder + u"/s"_s);
    EXPECT_EQ(Completions(completer), QStringList({u"sub"_s, u"sunny"_s}));
    type(m_folder + u"/"_s);
    EXPECT_EQ(Completions(completer),
              QStringList({u"d\uFFFDj\uFFFD"_s, u"d\uFFFDj\uFFFD"_s, u"sub"_s, u"sunny"_s}));
    type(m_folder + u"/."_s);
    EXPECT_EQ(Completions(completer), QStringList({u".hiddenDir"_s}));
    type(u"sub"_s);
    EXPECT_EQ(Completions(completer), QStringList());
    type(m_folder + u"/missing/"_s);
    EXPECT_EQ(Completions(completer), QStringList());

    // The first of the two that look alike is the one not valid UTF-8; it
    // opens by its bytes, and the field shows its path.
    type(m_folder + u"/d"_s);
    ASSERT_EQ(Completions(completer).size(), 2);
    QAbstractItemView* popup = completer->popup();
    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->Folder() != m_folder; }, 10000));
    EXPECT_EQ(PathBytes::Encode(panel->Folder()), m_base + "d\xe9j\xe0");
    EXPECT_EQ(field->text(), m_folder + u"/d\uFFFDj\uFFFD"_s);
    EXPECT_TRUE(panel->isVisible());

    // Typed on from the folder shown, its folders are offered.
    MakeRawFolder("d\xe9j\xe0/inner");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, u"/i"_s);
    EXPECT_EQ(Completions(completer), QStringList({u"inner"_s}));
    popup->setCurrentIndex(completer->completionModel()->index(0, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->Folder().endsWith(u"/inner"_s); }, 10000));
    EXPECT_EQ(PathBytes::Encode(panel->Folder()), m_base + "d\xe9j\xe0/inner");
}

// A key as the keyboard sends it: to the panel's window, from where the
// toolkit hands it to a popup that is up, or to the shortcut it is, or to
// the focused control.
void Press(AddFilesDialog* panel, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(panel->windowHandle(), key, modifiers);
}

TEST_F(AddFilesDialogTest, CtrlLAndTheLabelsMnemonicTakeTheKeyboardToTheLocationField)
{
    const auto panel = Open(m_folder);
    auto* field = panel->findChild<QLineEdit*>(u"folderField"_s);
    ASSERT_NE(field, nullptr);
    QLabel* label = nullptr;
    for (QLabel* candidate : panel->findChildren<QLabel*>())
        label = candidate->buddy() == field ? candidate : label;
    ASSERT_NE(label, nullptr) << "no label stands for the location field";
    EXPECT_EQ(label->text(), u"&Look in:"_s);
    ASSERT_EQ(QApplication::focusWidget(), ListOf(panel.get()));

    // Ctrl+L takes the whole location, so that what is typed replaces it.
    Press(panel.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->selectedText(), m_folder);
    QTest::keyClicks(field, Path(u"sub"_s));
    EXPECT_EQ(field->text(), Path(u"sub"_s));

    ListOf(panel.get())->setFocus();
    Press(panel.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(AddFilesDialogTest, OneReturnOpensTheTypedFolderWhileItsCompletionsShow)
{
    const auto panel = Open(Path(u"sub"_s));
    auto* field = panel->findChild<QLineEdit*>(u"folderField"_s);
    ASSERT_NE(field, nullptr);
    QAbstractItemView* popup = field->completer()->popup();
    const auto typeThenReturn = [&](const QString& text) {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        ASSERT_TRUE(popup->isVisible()) << "no completions show for " << text.toStdString();
        ASSERT_FALSE(popup->currentIndex().isValid());
        Press(panel.get(), Qt::Key_Return);
    };

    // The folder above, its folders offered.
    ASSERT_NO_FATAL_FAILURE(typeThenReturn(m_folder + u"/"_s));
    EXPECT_EQ(panel->Folder(), m_folder);
    EXPECT_EQ(field->text(), m_folder);
    EXPECT_FALSE(popup->isVisible());
    // A folder whose name is offered as typed.
    ASSERT_TRUE(panel->SetFolder(m_folder));
    ASSERT_NO_FATAL_FAILURE(typeThenReturn(Path(u"sub"_s)));
    EXPECT_EQ(panel->Folder(), Path(u"sub"_s));
    EXPECT_EQ(Listed(panel.get()), QStringList({u"d.txt"_s}));
    // The Return opened a folder and took nothing.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->result(), 0);
}

TEST_F(AddFilesDialogTest, ThePanelsSizeIsKeptBetweenOpeningsAndInThePreferences)
{
    const auto widthAndHeight = [] {
        return SupPrefs::GetPref(u"AddPanelW"_s) + u'x' + SupPrefs::GetPref(u"AddPanelH"_s);
    };
    std::optional<EnvironmentGuard> config(std::in_place, "XDG_CONFIG_HOME", m_base + "config");
    QSize first;
    {
        const auto panel = Open(m_folder);
        first = panel->size();
        panel->resize(first - QSize(57, 43));
        panel->reject();
    }
    const QSize left = first - QSize(57, 43);
    EXPECT_EQ(widthAndHeight(), u"%1x%2"_s.arg(left.width()).arg(left.height()));
    {
        const auto panel = Open(m_folder);
        EXPECT_EQ(panel->size(), left);
        // Not resized, nothing is written.
        SupPrefs::PutPref(u"AddPanelW"_s, u"99999"_s);
        SupPrefs::PutPref(u"AddPanelH"_s, u"99999"_s);
        panel->reject();
    }
    {
        // Larger than the screen, it fits the screen.
        const auto panel = Open(m_folder);
        EXPECT_EQ(panel->size(), QSize(99999, 99999).boundedTo(panel->screen()->availableSize()));
        SupPrefs::PutPref(u"AddPanelW"_s, u"wide"_s);
        panel->reject();
    }
    EXPECT_EQ(widthAndHeight(), u"widex99999"_s);
    {
        // A stored size that is no size: as left in this session.
        const auto panel = Open(m_folder);
        EXPECT_EQ(panel->size(), left);
    }

    // Without preferences that can be written, the session keeps the size.
    ASSERT_TRUE(RawTree::MakeFile(m_base + "plain"));
    config.emplace("XDG_CONFIG_HOME", m_base + "plain");
    {
        const auto panel = Open(m_folder);
        panel->resize(first - QSize(11, 7));
        panel->reject();
    }
    {
        const auto panel = Open(m_folder);
        EXPECT_EQ(panel->size(), first - QSize(11, 7));
        // The size as it was, for the tests that follow.
        panel->resize(first);
        panel->reject();
    }
}

} // namespace
