// SPDX-License-Identifier: GPL-3.0-or-later
// A rule-set file as it may come from anywhere, loaded as the main window
// loads it, and the preview computed from it for a few rows of all kinds.
// The List table takes the file's lines too, as pasted.
#include "FuzzTarget.h"

#include "common/RunDoubles.h"
#include "rules/RenameEngine.h"
#include "rules/RuleSetFiles.h"
#include "rules/RulesFakes.h"
#include "support/SupOptions.h"

#include <vector>

namespace {

std::vector<RenameRow> Rows()
{
    return {
        {QStringLiteral("report.txt"), QStringLiteral("/home/ann/docs"), true},
        {QStringLiteral("archive.tar.gz"), QStringLiteral("/home/ann/docs"), false},
        {QStringLiteral(".hidden"), QStringLiteral("/home/ann"), true},
        {QStringLiteral("no extension"), QStringLiteral(""), false},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.jpg"), QString::fromUtf8("/m\xc3\xbcsic"),
         true},
        {QStringLiteral("trailing."), QStringLiteral("/a/b/c"), false},
        {QString(QChar(0xDCFF)) + QStringLiteral("odd"), QStringLiteral("/x"), true},
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SupOptions::OptionsFileName = InputFile(data, size);
    RenameOptions options = RuleSetFiles::Load();
    options.listLines = QString::fromUtf8(InputBytes(data, size)).split(u'\n');

    const FixedClock clock(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 6)));
    FakeItemLookup items;
    const std::vector<RenameRow> rows = Rows();
    for (const RenameRow& row : rows) {
        const QString path = row.folder + u'/' + row.originalName;
        items.Add(path, {path, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)),
                         QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))});
    }
    const RenameEngine engine(clock, items);
    for (const bool onlySelected : {false, true}) {
        options.cbOnlySelected = onlySelected;
        const RenameResult result = engine.Compute(rows, options);
        FuzzCheck(result.names.size() == qsizetype(rows.size()), "one new name per row");
    }
    return 0;
}
