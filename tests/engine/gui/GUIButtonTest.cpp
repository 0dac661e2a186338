// Buttons, radio buttons and check boxes driven by pushed mouse events on the headless display:
// their states read back as the frame the drawn cell shows, their clicks and their sounds.

#include "engine/gui/GUIButton.h"

#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIRadioButton.h"
#include "engine/gui/GUISoundManager.h"
#include "tests/engine/gui/ControlFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Counts the events a window raises and runs an optional check in each.
struct EventLog {
    void On(GUIWindow* window)
    {
        // The count rises before the check runs, so a check already sees its own event counted. An
        // empty check is skipped.
        ++count;
        if (check)
            check(window);
    }
    // The delegate is bound to this log's address, so the log has to stay alive and in place while
    // a window can still raise the event.
    GUIWindow::Handler Handler() { return MakeDelegate(this, &EventLog::On); }

    int count { 0 };
    std::function<void(GUIWindow*)> check;
};

// A 128 x 64 button at (96, 96) whose entering plays "text"; its middle is (160, 128).
const char* const kButton = R"(<layout><window name="form">
    <button name="ok" shader="test\frames" uv="0.25 0.25" matrix="128 0 0 0 64 0 0 0 1 96 96 0" select_sound="audio\game\text"/>
</window></layout>)";

class GUIButtonTest : public ControlFixture
{
protected:
    GUIButton* LoadButton()
    {
        Load(kButton);
        auto* button = dynamic_cast<GUIButton*>(Find("form/ok"));
        EXPECT_NE(button, nullptr);
        button->SetEvent("on_click", m_clicks.Handler());
        return button;
    }

    // As a fixture member it starts at zero for each test and lives through the whole test body,
    // longer than a log local to it would.
    EventLog m_clicks;
};

// Follows one full click. The state number equals the frame drawn: 0 at rest, 1 under the cursor,
// 2 held down. Sounds() is a running total, so it goes 1, 2 and then stays 2 over the release.
TEST_F(GUIButtonTest, APressAndAReleaseOnTheButtonClickOnceWithOneClickSound)
{
    GUIButton* button = LoadButton();
    EXPECT_EQ(FrameAt(160, 128), 0);
    MoveTo(160, 128);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(FrameAt(160, 128), 1);
    EXPECT_EQ(Sounds(), 1u) << "the select sound on entering";
    Press();
    EXPECT_EQ(FrameAt(160, 128), 2);
    EXPECT_EQ(Sounds(), 2u) << "the click sound on the press";
    EXPECT_EQ(m_clicks.count, 0) << "the click fires at the release";
    Release();
    EXPECT_EQ(m_clicks.count, 1);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(Sounds(), 2u);
    // One more frame without a new event must not raise the finished click again.
    Frame();
    EXPECT_EQ(m_clicks.count, 1);
}

TEST_F(GUIButtonTest, MovingOffBeforeTheReleaseCancelsTheClick)
{
    GUIButton* button = LoadButton();
    MoveTo(160, 128);
    Press();
    // The button covers x 96 to 224 and y 96 to 160, so (400, 400) is outside it and the release
    // lands on nothing.
    MoveTo(400, 400);
    Release();
    EXPECT_EQ(m_clicks.count, 0);
    EXPECT_EQ(button->GetState(), 0);
    // Coming back with the button up is a hover, not a late click.
    MoveTo(160, 128);
    EXPECT_EQ(m_clicks.count, 0);
    EXPECT_EQ(button->GetState(), 1);
}

TEST_F(GUIButtonTest, APressStartedElsewhereOnlyShowsThePressedLook)
{
    GUIButton* button = LoadButton();
    MoveTo(400, 400);
    Press();
    // Taken after the press outside, so that the comparisons below measure just what entering and
    // releasing add.
    const std::size_t before = Sounds();
    MoveTo(160, 128);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(FrameAt(160, 128), 2);
    EXPECT_EQ(Sounds(), before + 1) << "only the select sound of entering";
    Release();
    EXPECT_EQ(m_clicks.count, 0);
    EXPECT_EQ(Sounds(), before + 1);
}

TEST_F(GUIButtonTest, AButtonMadeUnderTheCursorStaysSilentUntilTheCursorReturns)
{
    // The cursor is in place before the button exists, so the button never sees it arrive.
    MoveTo(160, 128);
    // Made and placed in the render pass before any input call.
    LoadUnderUser(kButton);
    Render();
    Frame();
    // Two input frames, so a select sound that came one frame late would be caught as well.
    Frame();
    EXPECT_EQ(Sounds(), 0u);
    // Leaving and coming back is a real entry, which plays the one select sound.
    MoveTo(400, 400);
    MoveTo(160, 128);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(GUIButtonTest, AConsumingChildKeepsTheButtonsState)
{
    guitest::RegisterProbe();
    GUIButton* button = LoadButton();
    // The probe is made with the button as its parent, so it can take the mouse input before the
    // button reacts. While it consumes, the button stays at state 0 even with the cursor over it
    // and the mouse button down.
    auto* probe = new guitest::ProbeWindow("probe", button);
    probe->m_consumes = true;
    MoveTo(160, 128);
    Press();
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_EQ(Sounds(), 0u);
    probe->m_consumes = false;
    // No new event is pushed here: the cursor and the held mouse button are still as they were,
    // and the next frame lets the button notice them. That gives 2 and not 1.
    Frame();
    EXPECT_EQ(button->GetState(), 2) << "held down over it";
}

TEST_F(GUIButtonTest, ADisabledHoveredButtonComesBackNormal)
{
    GUIButton* button = LoadButton();
    MoveTo(160, 128);
    ASSERT_EQ(button->GetState(), 1);
    // Disabled in the middle of a hover, the button must drop state 1 for 3, and the press and
    // release that follow must not count as a click.
    button->SetProperty("enable", "false");
    Frame();
    EXPECT_EQ(button->GetState(), 3);
    EXPECT_EQ(FrameAt(160, 128), 3);
    Press();
    Release();
    EXPECT_EQ(m_clicks.count, 0);
    button->SetProperty("enable", "true");
    // Read straight after the property is set, with no input frame between. The cursor is still
    // over the button, yet enabling resets it to 0 and does not restore the earlier hover.
    EXPECT_EQ(button->GetState(), 0);
    // Draws without an input frame, which would turn the state back into a hover, so the cell
    // shows frame 0.
    Render();
    EXPECT_EQ(FrameAt(160, 128), 0);
}

// Three radio buttons of 64 x 64 side by side at y 96, the second checked.
const char* const kRadios = R"(<layout><window name="form">
    <radiobutton name="a" shader="test\frames" uv="0.25 0.25" matrix="64 0 0 0 64 0 0 0 1 96 96 0"/>
    <radiobutton name="b" shader="test\frames" uv="0.25 0.25" matrix="64 0 0 0 64 0 0 0 1 224 96 0" radio="true"/>
    <radiobutton name="c" shader="test\frames" uv="0.25 0.25" matrix="64 0 0 0 64 0 0 0 1 352 96 0"/>
</window></layout>)";

TEST_F(GUIButtonTest, ClickingARadioButtonChecksItAloneAfterItsHandler)
{
    Load(kRadios);
    auto* a = dynamic_cast<GUIRadioButton*>(Find("form/a"));
    auto* b = dynamic_cast<GUIRadioButton*>(Find("form/b"));
    auto* c = dynamic_cast<GUIRadioButton*>(Find("form/c"));
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(b->IsChecked());
    EventLog clicks;
    // Runs inside the click, where "c" must still be unchecked; the expectations after Click then
    // find it checked.
    clicks.check = [&](GUIWindow*) { EXPECT_FALSE(c->IsChecked()) << "checked only after the handler"; };
    c->SetEvent("on_click", clicks.Handler());

    // The middle of "c": 352 + 32 across and 96 + 32 up.
    Click(384, 128);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked());
    // The siblings got "radio" "false"; "c" itself did not.
    EXPECT_EQ(a->GetProperty("radio"), "");

    // The check has to go before the second click, because "c" is now checked when its handler
    // runs and the expectation would fail.
    clicks.check = nullptr;
    Click(384, 128);
    EXPECT_EQ(clicks.count, 2);
    EXPECT_TRUE(c->IsChecked());
    EXPECT_FALSE(a->IsChecked() || b->IsChecked());
    // With the cursor away the cells show their resting frames: 3 for the checked "c" and 0 for
    // the unchecked "b", whose middle is at x 224 + 32 = 256.
    MoveTo(600, 600);
    EXPECT_EQ(FrameAt(384, 128), 3);
    EXPECT_EQ(FrameAt(256, 128), 0);
}

// With a null parent there are no siblings to uncheck, so setting the property must work on the
// button alone.
TEST_F(GUIButtonTest, ARadioButtonWithoutParentSetsOnlyItsOwnCheck)
{
    GUIRadioButton alone("alone", nullptr);
    alone.SetProperty("radio", "true");
    EXPECT_TRUE(alone.IsChecked());
    alone.SetProperty("radio", "false");
    EXPECT_FALSE(alone.IsChecked());
}

TEST_F(GUIButtonTest, ACheckBoxHandlerSeesTheNewValueAndAnAbandonedPressChangesNothing)
{
    Load(R"(<layout><window name="form">
        <checkbox name="box" shader="test\frames" uv="0.25 0.25" matrix="64 0 0 0 64 0 0 0 1 96 96 0"/>
    </window></layout>)");
    auto* box = dynamic_cast<GUICheckBox*>(Find("form/box"));
    ASSERT_NE(box, nullptr);
    EventLog clicks;
    bool seen = false;
    // Unlike the radio button, a check box changes its value before the handler runs, so the
    // handler reads "true" on the first click.
    clicks.check = [&](GUIWindow* window) { seen = window->GetProperty("checked") == "true"; };
    box->SetEvent("on_click", clicks.Handler());

    Click(128, 128);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(box->IsChecked());

    // Click left the cursor at (128, 128), so this press lands on the box again. The value changes
    // at a release over the box, not at the press.
    Press();
    EXPECT_TRUE(box->IsChecked()) << "pressed, not released";
    MoveTo(400, 400);
    Release();
    EXPECT_TRUE(box->IsChecked());
    Click(128, 128);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetProperty("checked"), "false");
}

// The frame each of the four states shows, unchecked and checked, read back from the cell a
// radio button and a check box draw.
TEST_F(GUIButtonTest, RadioAndCheckFramesShowStateAndCheck)
{
    struct Case {
        const char* tag;
        bool checked;
        int normal, hover, pressed, disabled;
    };
    for (const Case& test : { Case { "radiobutton", false, 0, 1, 2, 6 }, Case { "radiobutton", true, 3, 8, 9, 8 },
             Case { "checkbox", false, 0, 1, 2, 6 }, Case { "checkbox", true, 3, 8, 9, 8 } }) {
        SCOPED_TRACE(std::string(test.tag) + (test.checked ? " checked" : " unchecked"));
        // The two tags keep their check under different property names, so the layout text has to
        // name the right one.
        const std::string check = std::string(test.tag) == "checkbox" ? "checked" : "radio";
        Load(std::string("<layout><window name=\"frames\"><") + test.tag
            + " name=\"box\" shader=\"test\\frames\" uv=\"0.25 0.25\" " + check + "=\""
            + (test.checked ? "true" : "false") + "\" matrix=\"64 0 0 0 64 0 0 0 1 96 96 0\"/></window></layout>");
        GUIWindow* box = Find("frames/box");
        // The previous round left the cursor at (128, 128), which would show the hover frame here.
        MoveTo(600, 600);
        EXPECT_EQ(FrameAt(128, 128), test.normal) << "normal";
        MoveTo(128, 128);
        EXPECT_EQ(FrameAt(128, 128), test.hover) << "hover";
        // Held down after the cursor left and came back: pressed without a click.
        MoveTo(600, 600);
        Press();
        MoveTo(128, 128);
        EXPECT_EQ(FrameAt(128, 128), test.pressed) << "pressed";
        Release();
        box->SetProperty("enable", "false");
        Render();
        EXPECT_EQ(FrameAt(128, 128), test.disabled) << "disabled";
        // Removes this round's window, so that Find in the next round gets the new "frames" and
        // not the old one.
        delete User()->FindChild("frames");
    }
}

TEST(GUISoundNameTest, IdsNameTheirSoundsAndOthersTheFirst)
{
    EXPECT_EQ(GUISoundName(GUI_SOUND_CHECK_BOX_CLICK), "GUI_SOUND_CHECK_BOX_CLICK");
    EXPECT_EQ(GUISoundName(GUI_SOUND_EDIT_BOX_PRINT), "GUI_SOUND_EDIT_BOX_PRINT");
    // 13 and -1 belong to no sound; both fall back to the first name instead of failing.
    EXPECT_EQ(GUISoundName(13), "GUI_SOUND_BUTTON_SELECT");
    EXPECT_EQ(GUISoundName(-1), "GUI_SOUND_BUTTON_SELECT");
}

} // namespace
