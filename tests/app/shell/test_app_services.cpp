// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/AppServices.h"

#include "app/MainWindowHarness.h"
#include "common/FakeDesktop.h"
#include "common/RunDoubles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Services left out of an AppServices fall back to the shared instances, and those named are the
// very objects passed in. The first test proves this by comparing addresses. The second takes a
// fixed clock through the fixture's Services() to a window and reads its date back from a built
// name.
TEST(AppServices, AreTheSystemsButForTheDoublesNamed)
{
    const AppServices system;
    EXPECT_EQ(&system.desktop, &SystemDesktop::Instance());
    EXPECT_EQ(&system.fileDialogs, &QtFileDialogs::Instance());
    EXPECT_EQ(&system.addPanel, &DialogAddPanel::Instance());
    EXPECT_EQ(&system.fileOps, &SystemFileOps::Instance());
    EXPECT_EQ(&system.clock, &SystemClock::Instance());

    FakeDesktop desktop;
    const FixedClock clock(QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
    // Designated initializers must keep the members' declaration order, desktop before clock.
    const AppServices doubles{.desktop = desktop, .clock = clock};
    EXPECT_EQ(&doubles.desktop, &desktop);
    EXPECT_EQ(&doubles.clock, &clock);
    EXPECT_EQ(&doubles.fileDialogs, &QtFileDialogs::Instance());
    EXPECT_EQ(&doubles.addPanel, &DialogAddPanel::Instance());
    EXPECT_EQ(&doubles.fileOps, &SystemFileOps::Instance());
}

// A window whose clock stands still on the last evening of 1999.
class WindowOnAFixedClock : public MainWindowTest
{
protected:
    AppServices Services() override { return {.clock = m_clock}; }

    // Services() refers to this member, which is constructed only after the base class's
    // constructor has finished.
    const FixedClock m_clock{QDateTime(QDate(1999, 12, 31), QTime(23, 59))};
};

TEST_F(WindowOnAFixedClock, TheBuildRulesDatesComeFromTheClockHandedToTheWindow)
{
    AddRows({u"a.txt"_s});
    Set(u"cbBuild"_s, true);
    Set(u"edBuild"_s, u"<YEAR - LONG>-<MONTH NUMBER ZERO PADDED>"_s);
    Window().UpdateRenameCol();
    // The year gives 1999 and the month 12, joined by the rule's own hyphen; nothing of a.txt
    // remains.
    EXPECT_EQ(Renames(), QStringList{u"1999-12"_s});
}

} // namespace
