// Edit boxes fed with pushed key and text events: the limit, the caret, scrolling, editing
// keys, "on_change", the typing sound, who gets the input, and the caret's blink read back as
// pixels on a clock that moves only when told.

#include "engine/gui/GUIEditBox.h"

#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIStatic.h"
#include "tests/engine/gui/ControlFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/FakeTimeSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct ChangeLog {
    // The cast is unchecked, so this handler may be set on edit boxes alone. The text is copied at
    // the moment of the event, which lets a test compare the whole sequence of changes.
    void On(GUIWindow* window) { texts.push_back(ToUtf8(static_cast<GUIEditBox*>(window)->GetText())); }
    GUIWindow::Handler Handler() { return MakeDelegate(this, &ChangeLog::On); }
    std::vector<std::string> texts;
};

class GUIEditBoxTest : public ControlFixture
{
protected:
    // An edit box at (96, 400) in the 16-unit font, followed by a probe sibling that counts
    // the input it is offered.
    GUIEditBox* LoadBox(const std::string& attributes = "")
    {
        // The layout below uses the probe tag, so the probe is registered before it is loaded.
        guitest::RegisterProbe();
        Load("<layout><window name=\"form\"><editbox name=\"name\" font_id=\"3\" matrix=\"1 0 0 0 1 0 0 0 1 96 400 0\" "
            + attributes + "/><probe name=\"after\"/></window></layout>");
        auto* box = dynamic_cast<GUIEditBox*>(Find("form/name"));
        EXPECT_NE(box, nullptr);
        box->SetEvent("on_change", m_changes.Handler());
        // Looked up anew on each load, since a test may delete the form and load another.
        m_probe = dynamic_cast<guitest::ProbeWindow*>(Find("form/after"));
        return box;
    }

    static std::string Text(const GUIEditBox* box) { return ToUtf8(box->GetText()); }
    // What the box draws, starting at its first visible letter, as opposed to the whole text.
    static std::string Visible(const GUIEditBox* box) { return ToUtf8(box->GetTextStatic()->GetText()); }

    ChangeLog m_changes;
    guitest::ProbeWindow* m_probe { nullptr };
};

// With a limit of 3 the caret goes no further than 2, so at a full box it stands before the last
// letter. Backspace then takes "c", the last letter, and not "b" before the caret, which would
// leave "ac".
TEST_F(GUIEditBoxTest, AtTheLimitTypingStopsAndBackspaceTakesTheLastLetter)
{
    GUIEditBox* box = LoadBox("text_length=\"3\"");
    Type("abcd");
    EXPECT_EQ(Text(box), "abc");
    EXPECT_EQ(box->GetCaret(), 2) << "before the third letter";
    EXPECT_EQ(m_changes.texts, std::vector<std::string>({ "a", "ab", "abc" }));
    EXPECT_EQ(Sounds(), 3u) << "a refused letter makes no sound";
    Key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(Text(box), "ab");
    EXPECT_EQ(box->GetCaret(), 2);
    EXPECT_EQ(Sounds(), 4u);
}

// The caret goes from 3 to 2, Backspace takes "b" at index 1, and the caret follows to 1.
TEST_F(GUIEditBoxTest, BelowTheLimitBackspaceTakesTheLetterBeforeTheCaret)
{
    GUIEditBox* box = LoadBox();
    Type("abc");
    Key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(box->GetCaret(), 2);
    Key(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(Text(box), "ac");
    EXPECT_EQ(box->GetCaret(), 1);
}

TEST_F(GUIEditBoxTest, ALimitBelowOneCountsAsOne)
{
    for (const char* limit : { "0", "-5" }) {
        SCOPED_TRACE(limit);
        GUIEditBox* box = LoadBox(std::string("text_length=\"") + limit + "\"");
        Type("ab");
        EXPECT_EQ(Text(box), "a");
        EXPECT_EQ(box->GetCaret(), 0);
        // The limit holds for typing, not for the property: five letters are kept while the caret
        // stays at 0, the highest place a limit of one allows.
        box->SetProperty("text", "hello");
        EXPECT_EQ(box->GetCaret(), 0);
        EXPECT_EQ(box->GetFirstVisible(), 0);
        // End cannot move the caret past 0 either, and Backspace finds no letter before it, so the
        // text beyond the limit stays whole.
        Key(SDL_SCANCODE_END);
        Key(SDL_SCANCODE_BACKSPACE);
        EXPECT_EQ(box->GetCaret(), 0);
        EXPECT_EQ(Text(box), "hello");
        delete User()->FindChild("form");
    }
}

TEST_F(GUIEditBoxTest, TheViewScrollsByAtMostFiveAndHomeShowsTheStart)
{
    // Ten letters fit; with the caret nine.
    GUIEditBox* box = LoadBox("text_width=\"160\"");
    // The caret ends at 20 and nine letters fit beside it, so the view starts at 20 - 9 = 11, the
    // letter "l".
    Type("abcdefghijklmnopqrst");
    EXPECT_EQ(box->GetFirstVisible(), 11);
    EXPECT_EQ(Visible(box), "lmnopqrst");
    Key(SDL_SCANCODE_HOME);
    EXPECT_EQ(box->GetCaret(), 0);
    EXPECT_EQ(Visible(box), "abcdefghij");
    for (int i = 0; i < 8; ++i)
        Key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(box->GetFirstVisible(), 0);
    // The letter after the caret no longer fits: one jump of five.
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(box->GetCaret(), 9);
    EXPECT_EQ(box->GetFirstVisible(), 5);
    EXPECT_EQ(Visible(box), "fghijklmno");
    // The caret goes from 9 to 5, the first visible letter, and that brings the view from 5 back
    // to 0.
    for (int i = 0; i < 4; ++i)
        Key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(box->GetFirstVisible(), 0) << "back by five once the caret reaches the view's start";
    Key(SDL_SCANCODE_END);
    EXPECT_EQ(box->GetCaret(), 20);
    EXPECT_EQ(box->GetFirstVisible(), 11);
}

// A box narrower than the jump keeps the caret in view.
TEST_F(GUIEditBoxTest, ANarrowBoxNeverJumpsPastTheCaret)
{
    // 80 units hold five letters of 16, or four and the caret, so a full jump of five could leave
    // the caret to the left of the view. The check after each key catches that at whichever step
    // it would happen.
    GUIEditBox* box = LoadBox("text_width=\"80\"");
    Type("abcdefghijkl");
    Key(SDL_SCANCODE_HOME);
    for (int i = 0; i < 6; ++i) {
        Key(SDL_SCANCODE_RIGHT);
        EXPECT_LE(box->GetFirstVisible(), box->GetCaret());
    }
}

TEST_F(GUIEditBoxTest, DeleteTakesTheLetterAtTheCaretAndNothingAtTheEnd)
{
    GUIEditBox* box = LoadBox();
    box->SetProperty("text", "abc");
    // Setting the text put the caret at its end, 3, where Delete has no letter to take. It
    // therefore raises no event and plays no sound.
    Key(SDL_SCANCODE_DELETE);
    EXPECT_EQ(Text(box), "abc");
    EXPECT_EQ(Sounds(), 0u);
    Key(SDL_SCANCODE_HOME);
    Key(SDL_SCANCODE_RIGHT);
    Key(SDL_SCANCODE_DELETE);
    EXPECT_EQ(Text(box), "ac");
    // The property raises "on_change" just as the key does, but makes no sound: two changes
    // against one sound.
    EXPECT_EQ(m_changes.texts, std::vector<std::string>({ "abc", "ac" }));
    EXPECT_EQ(Sounds(), 1u);
}

// In overwrite mode "x" replaces "a" and the caret steps to 1. After the second Insert "y" goes in
// between "x" and "b" and nothing is lost.
TEST_F(GUIEditBoxTest, InsertTogglesOverwrite)
{
    GUIEditBox* box = LoadBox();
    box->SetProperty("text", "abc");
    Key(SDL_SCANCODE_HOME);
    Key(SDL_SCANCODE_INSERT);
    EXPECT_TRUE(box->IsOverwrite());
    Type("x");
    EXPECT_EQ(Text(box), "xbc");
    EXPECT_EQ(box->GetCaret(), 1);
    Key(SDL_SCANCODE_INSERT);
    Type("y");
    EXPECT_EQ(Text(box), "xybc");
}

TEST_F(GUIEditBoxTest, SettingTheSameTextRaisesNothingAndANewOneMovesTheCaret)
{
    GUIEditBox* box = LoadBox("text_length=\"4\"");
    box->SetProperty("text", "hello");
    EXPECT_EQ(Text(box), "hello") << "kept whole beyond the limit";
    // The end of "hello" would be 5, but a limit of 4 holds the caret at 3. The shorter "hi" below
    // puts it at its real end, 2.
    EXPECT_EQ(box->GetCaret(), 3);
    box->SetProperty("text", "hello");
    EXPECT_EQ(m_changes.texts.size(), 1u) << "the same text is no change";
    box->SetProperty("text", "hi");
    EXPECT_EQ(box->GetCaret(), 2);
    EXPECT_EQ(box->GetProperty("text"), "hi");
    EXPECT_EQ(m_changes.texts.size(), 2u);
}

TEST_F(GUIEditBoxTest, AnEnabledBoxTakesTheKeyFromLaterSiblingsAndADisabledOneNone)
{
    GUIEditBox* box = LoadBox();
    // The probe's count is read again before each step, so each comparison covers a single frame
    // of input.
    int offered = m_probe->m_inputs;
    Frame();
    EXPECT_EQ(m_probe->m_inputs, offered + 1) << "no key, no taking";
    offered = m_probe->m_inputs;
    Key(SDL_SCANCODE_UP);
    EXPECT_EQ(m_probe->m_inputs, offered) << "even a key that edits nothing";

    box->SetProperty("enable", "false");
    offered = m_probe->m_inputs;
    Type("a");
    EXPECT_EQ(Text(box), "");
    EXPECT_EQ(m_probe->m_inputs, offered + 1);

    // Without its font it takes the key but no character.
    box->SetProperty("enable", "true");
    box->SetProperty("font_id", "99");
    offered = m_probe->m_inputs;
    Type("a");
    EXPECT_EQ(Text(box), "");
    EXPECT_EQ(m_probe->m_inputs, offered);
}

TEST_F(GUIEditBoxTest, TheCaretBlinksWithTheClockAndNotWhenDisabled)
{
    // Replaces the time source for the rest of the test, so the caret's phase depends on the steps
    // below and not on how long the drawing takes.
    testsupport::FakeTimeSource clock;
    GUIEditBox* box = LoadBox();
    cTimer* timer = cTimerManager::Instance()->GetMainTimer();
    const Rgb white { 255, 255, 255 }, black { 0, 0, 0 };
    // The caret's glyph covers 97 to 113 by 401 to 433 before any text.
    timer->Reset(0.2f);
    Render();
    ExpectRgb(PixelAt(104, 416), white, "caret on at 0.2 s");
    clock.AdvanceMs(300);
    Render();
    ExpectRgb(PixelAt(104, 416), black, "caret off at 0.5 s");
    clock.AdvanceMs(400);
    // The clock stands at 200 + 300 + 400 = 900 ms. Two letters of 16 units move the caret 32 to
    // the right, so its sample point goes from x 104 to 136.
    Type("ab");
    ExpectRgb(PixelAt(136, 416), white, "caret after two letters at 0.9 s");
    ExpectRgb(PixelAt(104, 416), white, "the first letter");

    // The clock has not moved since the caret was seen lit, so a dark pixel now comes from the
    // disabling and not from the blink.
    box->SetProperty("enable", "false");
    Render();
    ExpectRgb(PixelAt(136, 416), black, "no caret when disabled");
    ExpectRgb(PixelAt(104, 416), white, "the text still shows");
}

// Not even one 16-unit letter fits into 10 units, so the view scrolls until its start meets the
// caret at 3 and stops there with nothing visible.
TEST_F(GUIEditBoxTest, ACaretWiderThanTheWidthStopsTheScrollAtTheCaret)
{
    GUIEditBox* box = LoadBox("text_width=\"10\"");
    Type("abc");
    EXPECT_EQ(Text(box), "abc");
    EXPECT_EQ(box->GetFirstVisible(), 3);
    EXPECT_EQ(Visible(box), "");
    Key(SDL_SCANCODE_HOME);
    Key(SDL_SCANCODE_RIGHT);
    EXPECT_LE(box->GetFirstVisible(), box->GetCaret());
}

} // namespace
