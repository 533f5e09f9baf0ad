// SPDX-License-Identifier: GPL-3.0-or-later
// The Help command: the manual opens, or the error box says why not.
#include "app/ModalAnswerers.h"

#include "app/windows/Help.h"
#include "app/windows/MessageBoxes.h"
#include "common/FakeDesktop.h"
#include "common/QStringPrinter.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct HelpCase
{
    const char* name;
    bool resources; // the resources folder exists
    bool manual;    // manual.pdf lies in it
    bool opens;     // the default application takes it
    // The texts of the boxes in the order they appear; empty when no box may come up.
    QStringList messages;
    bool asked; // the manual was handed to the desktop
};

void PrintTo(const HelpCase& c, std::ostream* out)
{
    *out << c.name;
}

class DoHelp : public ::testing::TestWithParam<HelpCase>
{
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no case works with a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The resources folder is a setting shared by the whole process, and m_dir is deleted together
    // with the fixture; the setting must not go on pointing there.
    void TearDown() override { Folders::SetResources(QString()); }

    QTemporaryDir m_dir;
};

TEST_P(DoHelp, OpensTheManualOrShowsWhyNot)
{
    const HelpCase& c = GetParam();
    const QString resources = m_dir.filePath(u"Resources"_s);
    // A case with a manual needs the folder too, because the file cannot be created without it.
    if (c.resources) {
        ASSERT_TRUE(QDir().mkpath(resources));
    }
    const QString manual = resources + u"/manual.pdf"_s;
    if (c.manual) {
        QFile file(manual);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // Set even when the folder was not made, so that DoHelp() meets a path that leads nowhere.
    Folders::SetResources(resources);
    FakeDesktop desktop;
    desktop.SetOpenUrlResult(c.opens);
    // Must exist before DoHelp() is called, because a modal box blocks the call until something
    // pushes its button.
    const BoxAnswerer<NotifyBase> boxes(QStringLiteral("btnOk"));

    Globals::DoHelp(desktop);

    EXPECT_EQ(boxes.Messages(), c.messages);
    const std::string opened = OpenUrlCall(manual);
    const std::vector<std::string>& calls = desktop.Calls();
    // Looks for the one call with this exact path and ignores other calls. "NothingOpensIt" shows
    // why asked is separate from opens: the desktop is asked and refuses.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), opened) != calls.end(), c.asked);
}

// Used when the folder is there but the file is not; a missing folder gives kNotOpened instead.
const QString kMissing = u"Help manual was not found, it is missing from the resources."_s;
const QString kNotOpened = u"Unable to open the help manual."_s;

INSTANTIATE_TEST_SUITE_P(
    Help, DoHelp,
    ::testing::Values(HelpCase{"ManualOpens", true, true, true, {}, true},
                      HelpCase{"ManualMissing", true, false, true, {kMissing}, false},
                      HelpCase{"ResourcesMissing", false, false, true, {kNotOpened}, false},
                      HelpCase{"NothingOpensIt", true, true, false, {kNotOpened}, true}),
    [](const ::testing::TestParamInfo<HelpCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
