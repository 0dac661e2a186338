// Story dialogues over the journal's layout: the speakers and lines in order, the click gates,
// the skip button, and dialogues the screen cannot play.

#include "game/screens/DialogScreen.h"
#include "tests/game/forms/JournalFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameFramework::GameForm;

// The skip button's place in GUI units; y counts from the bottom of the screen.
constexpr float kSkipX = 512.0f;
constexpr float kSkipY = 40.0f;

// The owner form supplies the layout and the dialogue screen plays over it. Tests start a dialogue
// with Play, then alternate UntilReady, a click and UntilSaid, because a click before CanAdvance
// is not taken.
class DialogScreenTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_owner = new GameForm("journal", nullptr);
        // The layout has to be in place before DialogScreen is built: its constructor takes
        // skip_button and text_backa from the owner and logs them when they are missing.
        m_owner->SetLayout("gui\\stage_screen\\stage_screen");
        m_dialogs = new DialogScreen(m_owner);
    }

    // The id is set before Show, which starts the dialogue named by it.
    void Play(const std::string& id)
    {
        m_dialogs->SetProperty("dialog_id", id);
        m_dialogs->Show();
        Frame();
    }

    // A speaker's window keeps its last line after another speaker takes over, so this tells what
    // was said there last, not who is speaking now.
    std::string Said(const char* speaker) const { return TextOf(m_dialogs->GetSpeaker(speaker)->FindChild("text")); }

    // Frames until the speaker says the text.
    void UntilSaid(const char* speaker, const std::string& text)
    {
        // At most two seconds of frames; the comparison after the loop then reports both texts if
        // the line never came.
        FramesWhile([&] { return Said(speaker) != text; }, 120);
        ASSERT_EQ(Said(speaker), text);
    }

    // Does not assert: if the gate stays shut for 120 frames, the following click is not taken and
    // the next UntilSaid fails.
    void UntilReady()
    {
        FramesWhile([this] { return !m_dialogs->CanAdvance(); }, 120);
    }

    // A line is a pair of speaker and text, and second is the text. An unknown id or line number
    // makes at() throw instead of adding an empty entry.
    static const std::string& LineText(const std::string& id, std::size_t line)
    {
        return GameLogicConfig::Instance()->m_dialogues.at(id).lines.at(line).second;
    }

    GameForm* m_owner { nullptr };
    DialogScreen* m_dialogs { nullptr };
};

TEST_F(DialogScreenTest, LinesFollowEachOtherInTheirSpeakersWindows)
{
    // The dialogue goes hero, guide, hero, and the shaman has no part in it, so that window must
    // stay hidden.
    Play("dialog_1");
    EXPECT_TRUE(m_dialogs->GetSpeaker("hero")->IsVisible());
    EXPECT_TRUE(m_dialogs->GetSpeaker("guide")->IsVisible());
    EXPECT_FALSE(m_dialogs->GetSpeaker("shaman")->IsVisible());
    EXPECT_TRUE(m_dialogs->GetSpeaker("hero")->IsAnimationPlaying("move_in"));
    // The same box is measured again once the line is said, so the lit pixels found then come from
    // the text.
    EXPECT_EQ(LitWithin(100.0f, 660.0f, 924.0f, 720.0f), 0);
    // Clicks while the speakers come in are not taken.
    Click(512.0f, 384.0f);
    UntilSaid("hero", LineText("dialog_1", 0));
    EXPECT_EQ(m_dialogs->GetCurrentSpeaker(), "hero");
    EXPECT_TRUE(m_dialogs->GetSpeaker("hero")->IsAnimationPlaying("dialogue_start"));
    EXPECT_EQ(Said("guide"), "");
    Frame();
    EXPECT_GT(LitWithin(100.0f, 660.0f, 924.0f, 720.0f), 100) << "the line is drawn";

    UntilReady();
    Click(512.0f, 384.0f);
    UntilSaid("guide", LineText("dialog_1", 1));
    EXPECT_EQ(m_dialogs->GetCurrentSpeaker(), "guide");
    EXPECT_TRUE(m_dialogs->GetSpeaker("hero")->IsAnimationPlaying("dialogue_stop"));
    // The guide's line goes to the guide's own window and leaves the hero's text standing.
    EXPECT_EQ(Said("hero"), LineText("dialog_1", 0));

    UntilReady();
    Click(512.0f, 384.0f);
    UntilSaid("hero", LineText("dialog_1", 2));

    // After the last line the speakers leave and the screen closes.
    UntilReady();
    Click(512.0f, 384.0f);
    // The screen stays visible while the speakers move out and hides only after that, so closing
    // needs a wait.
    EXPECT_TRUE(m_dialogs->GetSpeaker("guide")->IsAnimationPlaying("move_out"));
    EXPECT_TRUE(m_dialogs->IsVisible());
    FramesWhile([this] { return m_dialogs->IsVisible(); }, 120);
    EXPECT_FALSE(m_dialogs->IsVisible());
    EXPECT_EQ(m_dialogs->GetState(), GameForm::HIDDEN);
    EXPECT_FALSE(m_dialogs->GetSpeaker("hero")->IsVisible());
}

TEST_F(DialogScreenTest, OneSpeakerKeepsTalkingAndClicksWaitATenthOfASecond)
{
    // The record holds the list of speakers first, then the pairs of speaker and text.
    GameLogicConfig::Instance()->m_dialogues["monologue"]
        = DialogueRecord { { "hero" }, { { "hero", "one" }, { "hero", "two" }, { "hero", "three" } } };
    Play("monologue");
    UntilSaid("hero", "one");
    UntilReady();
    Click(512.0f, 384.0f);
    // No wait is needed here: with the same speaker, the next text is there by the end of the
    // click's own frames.
    EXPECT_EQ(Said("hero"), "two");
    EXPECT_FALSE(m_dialogs->GetSpeaker("hero")->IsAnimationPlaying("dialogue_start")) << "no change of speaker";
    EXPECT_FALSE(m_dialogs->GetSpeaker("hero")->IsAnimationPlaying("dialogue_stop"));
    // The next click comes too soon.
    Click(512.0f, 384.0f);
    // Two clicks in a row are three frames apart, 0.05 s, which is under the tenth of a second.
    // Ten more frames add about 0.17 s, so the click after them is taken.
    Frames(10);
    EXPECT_EQ(Said("hero"), "two");
    Click(512.0f, 384.0f);
    EXPECT_EQ(Said("hero"), "three");
}

TEST_F(DialogScreenTest, SkipClosesAndTheNextShowStartsAtTheFirstLine)
{
    // The button and the text background now belong to the dialogue screen, and the owner no
    // longer finds the button among its children.
    ASSERT_EQ(m_dialogs->FindChild("skip_button")->GetParent(), m_dialogs);
    ASSERT_NE(m_dialogs->FindChild("text_backa"), nullptr);
    EXPECT_EQ(m_owner->FindChild("skip_button"), nullptr);
    Play("dialog_1");
    UntilSaid("hero", LineText("dialog_1", 0));
    UntilReady();
    Click(512.0f, 384.0f);
    UntilSaid("guide", LineText("dialog_1", 1));
    Click(kSkipX, kSkipY);
    // Ten frames are allowed here, against 120 for the end of a dialogue played to its last line.
    FramesWhile([this] { return m_dialogs->IsVisible(); }, 10);
    EXPECT_FALSE(m_dialogs->IsVisible());
    EXPECT_FALSE(m_dialogs->GetSpeaker("guide")->IsVisible());

    // The hero's window still holds the first line from the first run. Unless it is cleared,
    // UntilSaid would succeed at once without the dialogue having started again.
    m_dialogs->GetSpeaker("hero")->FindChild("text")->SetProperty("text", "");
    Play("dialog_1");
    UntilSaid("hero", LineText("dialog_1", 0));
    EXPECT_EQ(m_dialogs->GetCurrentSpeaker(), "hero");
}

TEST_F(DialogScreenTest, DialoguesThatCannotBePlayedCloseAtOnce)
{
    auto& dialogues = GameLogicConfig::Instance()->m_dialogues;
    // This record has neither speakers nor lines, while the next one has a line but a speaker
    // without a window.
    dialogues["silent"] = DialogueRecord {};
    dialogues["stranger"] = DialogueRecord { { "stranger" }, { { "stranger", "who am I" } } };
    struct Case {
        const char* id;
        const char* logged;
    };
    const Case cases[] = {
        { "no_such_dialogue", "" },
        { "silent", "silent has no lines" },
        { "stranger", "unknown speaker stranger" },
    };
    for (const Case& c : cases) {
        // Play runs one frame and two more follow, so the screen has three frames to close by
        // itself, without a click.
        const std::string log = CaptureLog([&] {
            Play(c.id);
            Frames(2);
        });
        EXPECT_FALSE(m_dialogs->IsVisible()) << c.id;
        EXPECT_TRUE(Contains(log, c.logged)) << c.id << ": " << log;
    }
}

TEST_F(DialogScreenTest, AnUnknownSpeakerIsLeftOutOfADialogue)
{
    // Both of the stranger's lines are dropped, so four lines play as two: the first text is
    // "welcome", and one click leads past "again" to "farewell". The second click ends the
    // dialogue.
    GameLogicConfig::Instance()->m_dialogues["mixed"] = DialogueRecord { { "stranger", "chief" },
        { { "stranger", "who am I" }, { "chief", "welcome" }, { "stranger", "again" }, { "chief", "farewell" } } };
    const std::string log = CaptureLog([&] { Play("mixed"); });
    EXPECT_TRUE(Contains(log, "unknown speaker stranger")) << log;
    UntilSaid("chief", "welcome");
    UntilReady();
    Click(512.0f, 384.0f);
    UntilSaid("chief", "farewell");
    UntilReady();
    Click(512.0f, 384.0f);
    FramesWhile([this] { return m_dialogs->IsVisible(); }, 120);
    EXPECT_FALSE(m_dialogs->IsVisible());
}

TEST_F(DialogScreenTest, AnOwnerWithoutTheSkipButtonIsLoggedAndTheDialogueStillPlays)
{
    // This owner never gets a layout, so there is no button or background to take over. The
    // speakers still work, as they do not come from the owner.
    auto* bare = new GameForm("bare", nullptr);
    DialogScreen* dialogs = nullptr;
    const std::string log = CaptureLog([&] { dialogs = new DialogScreen(bare); });
    EXPECT_TRUE(Contains(log, "skip_button")) << log;
    EXPECT_TRUE(Contains(log, "text_backa")) << log;
    dialogs->SetProperty("dialog_id", "dialog_1");
    dialogs->Show();
    FramesWhile([&] { return TextOf(dialogs->GetSpeaker("hero")->FindChild("text")).empty(); }, 120);
    EXPECT_EQ(TextOf(dialogs->GetSpeaker("hero")->FindChild("text")), LineText("dialog_1", 0));
}

} // namespace
