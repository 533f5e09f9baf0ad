// SPDX-License-Identifier: GPL-3.0-or-later
// The Add panel's listing of one folder: its columns, its orders with the
// folders first, and what it lists.
#include "app/addpanel/FolderListModel.h"

#include "common/CaseName.h"
#include "common/QStringPrinter.h"
#include "common/RawTree.h"
#include "support/PathBytes.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPersistentModelIndex>
#include <QTemporaryDir>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kEpoch = 1700000000000; // ms; the items' dates count from it

bool SetTime(const QString& path, qint64 ms)
{
    const timespec when{time_t(ms / 1000), long(ms % 1000) * 1000000};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList Names(const QAbstractItemModel& model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names.append(model.index(r, FolderListModel::NameColumn).data().toString());
    return names;
}

// Files and folders with sizes and dates that order them each way:
// name, size in bytes (-1 for a folder), seconds after kEpoch.
struct Item
{
    QString name;
    int size;
    int seconds;
};

const Item kItems[] = {
    {u"a.txt"_s, 300, 5}, {u"B.txt"_s, 100, 3}, {u"b.txt"_s, 0, 9},       {u"_x"_s, 200, 1},
    {u"10"_s, 300, 7},    {u"9"_s, 50, 2},      {u"\u00c4.txt"_s, 10, 4}, {u"\u00e4.txt"_s, 20, 8},
    {u"Zeta"_s, -1, 6},   {u"alpha"_s, -1, 10},
};

class FolderListModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).canonicalPath();
        for (const Item& item : kItems) {
            const QString path = m_folder + u'/' + item.name;
            if (item.size < 0) {
                ASSERT_TRUE(QDir().mkdir(path));
            } else {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(QByteArray(item.size, 'x')), item.size);
            }
            ASSERT_TRUE(SetTime(path, kEpoch + item.seconds * kSecond));
        }
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

struct OrderCase
{
    std::string name;
    int column;
    Qt::SortOrder order;
    QStringList names;
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderListOrderTest : public FolderListModelTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(FolderListOrderTest, FoldersComeFirstThenTheItemsInTheColumnsOrder)
{
    FolderListModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.SetFolder(m_folder));
    // The item on the first row stays itself through the sort.
    const QPersistentModelIndex first = model.index(0, FolderListModel::SizeColumn);
    const QString firstPath = first.data(FolderListModel::PathRole).toString();

    model.sort(GetParam().column, GetParam().order);

    EXPECT_EQ(Names(model), GetParam().names);
    EXPECT_EQ(first.data(FolderListModel::PathRole).toString(), firstPath);
    EXPECT_EQ(first.column(), int(FolderListModel::SizeColumn));

    // A folder listed next keeps the order.
    ASSERT_TRUE(model.SetFolder(m_folder));
    EXPECT_EQ(Names(model), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderListOrderTest,
                         testing::Values(
                             // Regardless of case; names that differ only in case by their code.
                             OrderCase{"ByName",
                                       FolderListModel::NameColumn,
                                       Qt::AscendingOrder,
                                       {u"alpha"_s, u"Zeta"_s, u"10"_s, u"9"_s, u"_x"_s, u"a.txt"_s,
                                        u"B.txt"_s, u"b.txt"_s, u"\u00c4.txt"_s, u"\u00e4.txt"_s}},
                             OrderCase{"ByNameDescending",
                                       FolderListModel::NameColumn,
                                       Qt::DescendingOrder,
                                       {u"Zeta"_s, u"alpha"_s, u"\u00e4.txt"_s, u"\u00c4.txt"_s, u"b.txt"_s,
                                        u"B.txt"_s, u"a.txt"_s, u"_x"_s, u"9"_s, u"10"_s}},
                             // Folders have no size: they stay by name.
                             OrderCase{"BySize",
                                       FolderListModel::SizeColumn,
                                       Qt::AscendingOrder,
                                       {u"alpha"_s, u"Zeta"_s, u"b.txt"_s, u"\u00c4.txt"_s, u"\u00e4.txt"_s,
                                        u"9"_s, u"B.txt"_s, u"_x"_s, u"10"_s, u"a.txt"_s}},
                             OrderCase{"BySizeDescending",
                                       FolderListModel::SizeColumn,
                                       Qt::DescendingOrder,
                                       {u"Zeta"_s, u"alpha"_s, u"a.txt"_s, u"10"_s, u"_x"_s, u"B.txt"_s,
                                        u"9"_s, u"\u00e4.txt"_s, u"\u00c4.txt"_s, u"b.txt"_s}},
                             OrderCase{"ByDate",
                                       FolderListModel::ModifiedColumn,
                                       Qt::AscendingOrder,
                                       {u"Zeta"_s, u"alpha"_s, u"_x"_s, u"9"_s, u"B.txt"_s, u"\u00c4.txt"_s,
                                        u"a.txt"_s, u"10"_s, u"\u00e4.txt"_s, u"b.txt"_s}},
                             OrderCase{"ByDateDescending",
                                       FolderListModel::ModifiedColumn,
                                       Qt::DescendingOrder,
                                       {u"alpha"_s, u"Zeta"_s, u"b.txt"_s, u"\u00e4.txt"_s, u"10"_s,
                                        u"a.txt"_s, u"\u00c4.txt"_s, u"B.txt"_s, u"9"_s, u"_x"_s}}),
                         CaseName<OrderCase>);

TEST_F(FolderListModelTest, ColumnsShowTheNameTheSizeAsTheItemListDoesAndTheDate)
{
    FolderListModel model;
    ASSERT_TRUE(model.SetFolder(m_folder));
    const auto cell = [&](const QString& name, int column, int role = Qt::DisplayRole) {
        const int row = int(Names(model).indexOf(name));
        EXPECT_GE(row, 0) << name.toStdString();
        return model.index(row, column).data(role);
    };

    EXPECT_EQ(model.headerData(FolderListModel::NameColumn, Qt::Horizontal, Qt::DisplayRole), u"Name"_s);
    EXPECT_EQ(model.headerData(FolderListModel::SizeColumn, Qt::Horizontal, Qt::DisplayRole), u"Size"_s);
    EXPECT_EQ(model.headerData(FolderListModel::ModifiedColumn, Qt::Horizontal, Qt::DisplayRole),
              u"Modified"_s);
    EXPECT_EQ(cell(u"a.txt"_s, FolderListModel::SizeColumn), SupMisc::ToKB(300, true, true));
    EXPECT_EQ(cell(u"b.txt"_s, FolderListModel::SizeColumn).toString(), QString());
    EXPECT_EQ(cell(u"alpha"_s, FolderListModel::SizeColumn).toString(), QString());
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(kEpoch + 5 * kSecond);
    EXPECT_EQ(cell(u"a.txt"_s, FolderListModel::ModifiedColumn),
              SupDate::ShortDate(when) + u' ' + SupDate::ShortTime(when));
    EXPECT_EQ(cell(u"a.txt"_s, FolderListModel::SizeColumn, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(cell(u"a.txt"_s, FolderListModel::NameColumn, Qt::DecorationRole).value<QIcon>().isNull());
    // Every cell of a row tells its item.
    EXPECT_EQ(cell(u"alpha"_s, FolderListModel::ModifiedColumn, FolderListModel::PathRole),
              m_folder + u"/alpha"_s);
    EXPECT_EQ(cell(u"alpha"_s, FolderListModel::SizeColumn, FolderListModel::FolderRole), true);
}

TEST_F(FolderListModelTest, HiddenItemsAreListedOnlyWhileShown)
{
    ASSERT_TRUE(QDir().mkdir(m_folder + u"/.config"_s));
    ASSERT_TRUE(RawTree::MakeFile(QFile::encodeName(m_folder) + "/.hidden"));
    FolderListModel model;
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.SetFolder(m_folder));
    EXPECT_FALSE(Names(model).contains(u".hidden"_s));

    model.SetShowHidden(true);
    EXPECT_TRUE(model.ShowsHidden());
    EXPECT_EQ(Names(model).mid(0, 3), QStringList({u".config"_s, u"alpha"_s, u"Zeta"_s}));
    EXPECT_TRUE(Names(model).contains(u".hidden"_s));

    model.SetShowHidden(false);
    EXPECT_EQ(Names(model).size(), qsizetype(std::size(kItems)));
}

TEST_F(FolderListModelTest, AFolderListingHoldsFoldersAlone)
{
    ASSERT_EQ(::symlink("alpha", QFile::encodeName(m_folder + u"/toAlpha"_s).constData()), 0);
    ASSERT_TRUE(RawTree::MakeFolder(QFile::encodeName(m_folder) + "/d\xe9j\xe0"));
    FolderListModel model(nullptr, FolderListModel::Listing::FoldersOnly);
    ASSERT_TRUE(model.SetFolder(m_folder));
    EXPECT_EQ(Names(model), QStringList({u"alpha"_s, u"d\uFFFDj\uFFFD"_s, u"toAlpha"_s, u"Zeta"_s}));
    EXPECT_EQ(PathBytes::Encode(model.index(1, 0).data(FolderListModel::PathRole).toString()),
              QFile::encodeName(m_folder) + "/d\xe9j\xe0");
    ::rmdir((QFile::encodeName(m_folder) + "/d\xe9j\xe0").constData());
}

TEST_F(FolderListModelTest, AFolderThatCannotBeReadKeepsTheListing)
{
    FolderListModel model;
    ASSERT_TRUE(model.SetFolder(m_folder));
    EXPECT_FALSE(model.SetFolder(m_folder + u"/a.txt"_s));
    EXPECT_FALSE(model.SetFolder(m_folder + u"/missing"_s));
    EXPECT_EQ(model.Folder(), m_folder);
    EXPECT_EQ(Names(model).size(), qsizetype(std::size(kItems)));

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.Folder(), QString());
}

} // namespace
