// The paged help, with the build's layout (turned by clicks) and with layouts of the test's own.

#include "game/screens/HelpWindow.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Centres of the buttons in the build's layout, used by the one test that turns pages by clicking.
constexpr float kLeftX = 212.0f;
constexpr float kRightX = 812.0f;
constexpr float kOkX = 512.0f;
constexpr float kButtonY = 200.0f;

class HelpWindowTest : public FormFixture
{
protected:
    // A layout of the test's own under the help's name: windows with these "object" values,
    // and the arrows unless told otherwise.
    void UseLayout(const std::string& objects, bool arrows = true)
    {
        // Each character of the string makes one window, named by its position: "1124" gives w0
        // and w1 on page_1, w2 on page_2 and w3 on page_4. Page numbers are therefore single
        // digits.
        std::string windows;
        for (std::size_t i = 0; i < objects.size(); ++i)
            windows += "<window name=\"w" + std::to_string(i) + "\" object=\"page_" + objects[i] + "\"/>";
        windows += "<window name=\"plain\"/>";
        if (arrows)
            windows += "<button name=\"arrow_left\"/><button name=\"arrow_right\"/>";
        // The resource carries the name of the help's own layout, so a HelpWindow made afterwards
        // is built from these windows. It is added before the GUI starts.
        AddFile("help.resource",
            "<resources><resource name=\"gui\\windows\\help_window\" type=\"form\"><form>" + windows
                + "</form></resource></resources>");
        StartGui(false);
    }

    // The child is used without a null check, so the name must exist in the layout in use.
    bool Shown(HelpWindow* help, const char* name) const { return help->FindChild(name)->IsVisible(); }
    bool Enabled(HelpWindow* help, const char* name) const { return help->FindChild(name)->IsEnabled(); }
};

TEST_F(HelpWindowTest, OpensOnTheFirstPageAndTheArrowsTurnWithinThePages)
{
    StartGui();
    auto* help = new HelpWindow();
    ASSERT_EQ(help->GetPageCount(), 3);
    // Moves off the first page beforehand, so that page 0 after Show proves that Show resets it.
    help->ShowPage(2);
    help->Show();
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_FALSE(Enabled(help, "arrow_left"));
    EXPECT_TRUE(Enabled(help, "arrow_right"));
    EXPECT_TRUE(Shown(help, "page_1_text"));
    EXPECT_FALSE(Shown(help, "page_2_text"));
    // The form has to finish appearing before the clicks below.
    Frames(3);

    Click(kLeftX, kButtonY);
    EXPECT_EQ(help->GetPage(), 0) << "left on the first page";
    // Pages count from 0, so 2 is the last of three. The third click falls on a disabled arrow and
    // leaves the page as it was.
    for (const int expected : { 1, 2, 2 }) {
        Click(kRightX, kButtonY);
        EXPECT_EQ(help->GetPage(), expected);
    }
    EXPECT_TRUE(Shown(help, "page_3_text"));
    EXPECT_FALSE(Shown(help, "page_1_text"));
    EXPECT_TRUE(Enabled(help, "arrow_left"));
    EXPECT_FALSE(Enabled(help, "arrow_right"));

    Click(kOkX, kButtonY);
    Frames(2);
    EXPECT_FALSE(help->IsVisible());
    // The help was closed on its last page, and opening it again must still start from the first.
    help->Show();
    EXPECT_EQ(help->GetPage(), 0);
}

TEST_F(HelpWindowTest, OnePageDisablesBothArrows)
{
    // A single page is both first and last, so each arrow is disabled for its own reason.
    UseLayout("1");
    auto* help = new HelpWindow();
    help->Show();
    EXPECT_EQ(help->GetPageCount(), 1);
    EXPECT_FALSE(Enabled(help, "arrow_left"));
    EXPECT_FALSE(Enabled(help, "arrow_right"));
}

// Pages 1, 2 and 4: the numbering stops at the gap, and the windows of page 4 keep the layout's
// visibility, as does a window without "object".
TEST_F(HelpWindowTest, PagesEndAtTheFirstGap)
{
    UseLayout("1124");
    auto* help = new HelpWindow();
    // Counting finds pages 1 and 2, misses 3 and stops, so page 4 is not counted.
    ASSERT_EQ(help->GetPageCount(), 2);
    help->Show();
    EXPECT_TRUE(Shown(help, "w0"));
    EXPECT_TRUE(Shown(help, "w1"));
    EXPECT_FALSE(Shown(help, "w2"));
    help->ShowPage(1);
    EXPECT_FALSE(Shown(help, "w0"));
    EXPECT_TRUE(Shown(help, "w2"));
    // With two pages the valid indices are 0 and 1. Both 2 and -1 are ignored rather than clamped:
    // clamping -1 would have moved to page 0.
    help->ShowPage(2);
    help->ShowPage(-1);
    EXPECT_EQ(help->GetPage(), 1);
    EXPECT_TRUE(Shown(help, "w3"));
    EXPECT_TRUE(Shown(help, "plain"));
}

TEST_F(HelpWindowTest, MissingArrowsAreLoggedOnceAndThePagesStillTurn)
{
    UseLayout("12", false);
    auto* help = new HelpWindow();
    // Show and both page turns run without the arrows, yet each missing arrow may be logged only
    // once.
    const std::string log = CaptureLog([&] {
        help->Show();
        help->ShowPage(1);
        help->ShowPage(0);
    });
    EXPECT_EQ(CountOf(log, "has no window arrow_left"), 1u) << log;
    EXPECT_EQ(CountOf(log, "has no window arrow_right"), 1u) << log;
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_TRUE(Shown(help, "w0"));
    EXPECT_FALSE(Shown(help, "w1"));
}

} // namespace
