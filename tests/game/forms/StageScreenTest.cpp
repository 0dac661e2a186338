// The journal with the build's layout: bookmarks, arrows and corners after the profile's
// progress and medals, the medal rows of a level, its buttons, newspapers and trophy room,
// and the page turn after a won level.

#include "game/screens/StageScreen.h"
#include "engine/core/cConfig.h"
#include "engine/gui/GUIWindowVisual.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/TrophyScreen.h"
#include "tests/game/forms/JournalFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameFramework::GameForm;

// Where the layout puts the windows.
float BookmarkX(int j)
{
    // Bookmarks stand 50 units apart, so bookmark 3 is at 310. The medal corner test relies on the
    // same step to find the neighbour's corner.
    return 160.0f + 50.0f * static_cast<float>(j);
}
constexpr float kBookmarkY = 715.0f;
float CardY(int stage)
{
    // Cards go down by 100 units a stage: 640 for stage 0, 540 for stage 1.
    return 640.0f - 100.0f * static_cast<float>(stage);
}

class StageScreenTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_journal = new StageScreen(&m_logic);
    }

    GUIWindow* Child(const std::string& name) const { return m_journal->FindChild(name); }
    // A window that does not exist counts as not shown. An expectation of false therefore also
    // passes on a misspelt name, so names are best checked by a true expectation somewhere too.
    bool Shown(const std::string& name) const
    {
        GUIWindow* window = Child(name);
        return window != nullptr && window->IsVisible();
    }

    // The profile's stage made current, as the flow does before it shows the journal.
    void Enter(int stage)
    {
        // The stage is held both in the profile and in the flow, and the two have to agree before
        // the journal is shown.
        m_profile.m_stage = stage;
        m_logic.SelectStage(stage);
    }

    // One frame draws the journal once it works.
    void Open(int stage)
    {
        // The order is fixed: the stage first, since Show builds the page from it, then the wait
        // for the opening, then a drawn frame so that clicks find their windows.
        Enter(stage);
        m_journal->Show();
        UntilWorking(m_journal);
        Frame();
    }

    StageScreen* m_journal { nullptr };
};

// Stage 2 is the newest and its level 3 the next to play, so levels 0 to 3 are open out of nine.
// Each bookmark has a holder and an "in" and an "out" window, of which the selected one shows
// "out".
TEST_F(StageScreenTest, BookmarksAndArrowsFollowTheProgress)
{
    m_profile.m_stage_progress = 2;
    m_profile.m_level_progress = 3;
    Open(2);
    // The loop goes on past the nine levels of the stage to prove that the spare bookmarks are
    // hidden and not merely disabled.
    for (int j = 0; j < 14; ++j) {
        const std::string in = "button_zakladka_in_" + std::to_string(j);
        const bool exists = j < 9;
        EXPECT_EQ(Shown("button_zakladka_" + std::to_string(j)), exists) << j;
        if (j == 3) {
            // The level to play next is pulled out.
            EXPECT_FALSE(Shown(in));
            EXPECT_TRUE(Shown("button_zakladka_out_3"));
        } else {
            EXPECT_EQ(Shown(in), exists) << j;
        }
        if (exists) {
            EXPECT_EQ(Child(in)->IsEnabled(), j <= 3) << j;
        }
    }
    EXPECT_FALSE(Shown("arrow_level_3")) << "the newest level is the one selected";

    // Choosing another level swaps the in and out windows of both bookmarks and moves the flow's
    // level along. The arrow appears now because the newest level is no longer the selected one.
    Click(BookmarkX(1), kBookmarkY);
    EXPECT_EQ(m_journal->GetSelectedBookmark(), 1);
    EXPECT_EQ(m_logic.GetLevelIndex(), 1);
    EXPECT_TRUE(Shown("button_zakladka_out_1"));
    EXPECT_FALSE(Shown("button_zakladka_in_1"));
    EXPECT_TRUE(Shown("button_zakladka_in_3"));
    EXPECT_FALSE(Shown("button_zakladka_out_3"));
    EXPECT_TRUE(Shown("arrow_level_3"));
    // A disabled bookmark takes no click.
    Click(BookmarkX(5), kBookmarkY);
    EXPECT_EQ(m_journal->GetSelectedBookmark(), 1);

    // The completed stages have their cards; the first one opens a full stage.
    ASSERT_TRUE(Shown("plane_card"));
    EXPECT_FALSE(Shown("tree_card"));
    Click(60.0f, CardY(0));
    EXPECT_EQ(m_profile.m_stage, 0);
    EXPECT_EQ(m_logic.GetStageIndex(), 0);
    // Stage 0 has four levels, and all are open since the stage is complete: the level progress of
    // 3 counts for the newest stage alone.
    for (int j = 0; j < 14; ++j) {
        const std::string in = "button_zakladka_in_" + std::to_string(j);
        EXPECT_EQ(Shown("button_zakladka_" + std::to_string(j)), j < 4) << j;
        if (j < 4) {
            EXPECT_TRUE(Child(in)->IsEnabled()) << j;
        }
    }
    EXPECT_TRUE(Shown("arrow_stage_2"));
    EXPECT_FALSE(Shown("arrow_stage_0"));
    EXPECT_FALSE(Shown("arrow_level_3")) << "level arrows belong to the newest stage";
}

// Medal keys are stage * 1000 + level, so 2001 is level 1 of stage 2, and the value 2 is silver.
// The rows of the held medal and the better one show, while the lesser bronze row is hidden.
TEST_F(StageScreenTest, TheBestMedalPicksRowsAnimationAndCorner)
{
    m_profile.m_stage_progress = 2;
    m_profile.m_level_progress = 3;
    m_profile.m_medals[2001] = 2;
    Open(2);
    Click(BookmarkX(1), kBookmarkY);
    // The corner sits 12 units right of its bookmark's place, at 210 + 12 = 222. The second box
    // below is centred 50 units further, at 272, which is the corner of bookmark 2.
    const float cornerX = BookmarkX(1) + 12.0f;
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(Shown("gold_" + std::to_string(k))) << k;
        EXPECT_TRUE(Shown("silver_" + std::to_string(k))) << k;
        EXPECT_FALSE(Shown("bronze_" + std::to_string(k))) << k;
    }
    EXPECT_TRUE(m_journal->IsAnimationPlaying("silver"));
    EXPECT_TRUE(Shown("corner_silver_1"));
    for (const char* hidden : { "corner_bronze_1", "corner_gold_1", "corner_silver_0", "corner_silver_2" })
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // The silver corner is the pale one on the bookmark.
    EXPECT_GT(LitWithin(cornerX - 5.0f, 735.0f, cornerX + 5.0f, 745.0f), 50);
    EXPECT_EQ(LitWithin(cornerX + 45.0f, 735.0f, cornerX + 55.0f, 745.0f), 0) << "none on a level without a medal";
    // Looking at the levels adds their keys with no medal.
    for (int key : { 2000, 2002, 2003 }) {
        // The count has to be asserted before the value is read, because operator[] on the map
        // would itself add a missing key with 0 and hide the fault.
        ASSERT_EQ(m_profile.m_medals.count(key), 1u) << key;
        EXPECT_EQ(m_profile.m_medals[key], 0) << key;
    }
    EXPECT_EQ(m_profile.m_medals.count(2004), 0u) << "a closed level is not looked at";
}

// The limits are a third, a half and two thirds of the adjusted level time. For 90 s and a factor
// of 1.2 that is 108 s, giving 36, 54 and 72 s, the last shown as 01:12.
TEST_F(StageScreenTest, MedalRowsShowTheTimeLimitsAndCoins)
{
    struct Case {
        float factor;
        const char* gold[3];
        const char* silver[3];
        const char* bronze[3];
    };
    const Case cases[] = {
        { 1.2f, { "00", ":", "36" }, { "00", ":", "54" }, { "01", ":", "12" } },
        // A factor of 0 leaves the time as it is.
        { 0.0f, { "00", ":", "30" }, { "00", ":", "45" }, { "01", ":", "00" } },
    };
    GameLogicConfig* config = GameLogicConfig::Instance();
    LevelRecord& level = config->m_stages[0].levels[0];
    level.time = 90.0f;
    // The coins are indexed by medal: 1 for bronze, 2 for silver and 3 for gold, hence 10, 20 and
    // 30 in the rows. The entry at 0 appears in none of them.
    level.coins = { 1, 10, 20, 30 };
    // The level of this bonus picks the time factor, so level 2 makes the journal read
    // m_time_factors[2], the entry changed in the loop.
    m_profile.m_bonuses[1].level = 2;
    Open(0);
    for (const Case& c : cases) {
        config->m_time_factors[2] = c.factor;
        // The handler is called directly to fill the rows again, as changing the configuration
        // does not by itself update texts already shown.
        m_journal->OnBookmarkClick(Child("button_zakladka_in_0"));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(TextOf(Child("gold_" + std::to_string(k))), c.gold[k]) << c.factor;
            EXPECT_EQ(TextOf(Child("silver_" + std::to_string(k))), c.silver[k]) << c.factor;
            EXPECT_EQ(TextOf(Child("bronze_" + std::to_string(k))), c.bronze[k]) << c.factor;
        }
    }
    EXPECT_EQ(TextOf(Child("gold_3")), "30");
    EXPECT_EQ(TextOf(Child("silver_3")), "20");
    EXPECT_EQ(TextOf(Child("bronze_3")), "10");
    EXPECT_TRUE(Shown("back_1"));
    EXPECT_FALSE(Shown("back_2"));
    EXPECT_EQ(Child("journal_text")->GetProperty("text"), "Day 1 at the plain: the keys lie deeper with every page.");
    EXPECT_EQ(Child("journal_date")->GetProperty("text"), "3 March");
}

// The play and back clicks are seen as states recorded by the flow, in order. Newspapers and the
// trophy room open over the journal instead and must add no state to that list.
TEST_F(StageScreenTest, ButtonsReachTheFlowNewspaperAndTrophyRoom)
{
    m_profile.m_stage_progress = 6;
    Open(5);
    Click(880.0f, 60.0f);
    Click(140.0f, 60.0f);
    EXPECT_EQ(m_logic.m_states, (std::vector<int> { 4, 7 }));

    Click(760.0f, 230.0f);
    const auto& newspapers = m_journal->GetNewspapers();
    ASSERT_EQ(newspapers.size(), 6u);
    EXPECT_TRUE(newspapers[5]->IsVisible()) << "progress 6 shows the last newspaper";
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(newspapers[static_cast<std::size_t>(i)]->IsVisible()) << i;
    EXPECT_EQ(User()->GetChildren().back(), newspapers[5]) << "drawn on top";
    // The newspaper has to be working and drawn before its exit can be clicked; the journal's play
    // button lies almost at the same place.
    UntilWorking(newspapers[5]);
    Frame();
    // The newspaper holds the input: the play button under its exit is not pressed.
    Click(880.0f, 70.0f);
    EXPECT_EQ(m_logic.m_states.size(), 2u);
    FramesWhile([&] { return newspapers[5]->IsVisible(); }, 120);
    EXPECT_FALSE(newspapers[5]->IsVisible());

    // The trophy room, suspended and resumed by the flow.
    TrophyScreen* room = m_journal->GetTrophyScreen();
    Click(660.0f, 60.0f);
    ASSERT_TRUE(room->IsVisible());
    EXPECT_TRUE(room->GetPending().empty());
    UntilWorking(room);
    // Suspending hides the room and puts it in a state of its own. The five frames that follow
    // check that it stays there, and resuming returns it to WORKING without a second opening.
    m_journal->SuspendTrophyScreen();
    EXPECT_FALSE(room->IsVisible());
    EXPECT_EQ(room->GetState(), StageScreen::kSuspendedTrophyState);
    EXPECT_TRUE(m_journal->IsTrophyScreenSuspended());
    Frames(5);
    m_journal->ResumeTrophyScreen();
    EXPECT_TRUE(room->IsVisible());
    EXPECT_EQ(room->GetState(), GameForm::WORKING);
    EXPECT_FALSE(m_journal->IsTrophyScreenSuspended());

    // A trophy just won is revealed.
    m_profile.m_trophies[3] = 2;
    // The flow hands over the won trophy as a transient config value made of medal kind and index.
    // Opening the room then queues it for revealing, where the earlier opening without the value
    // queued nothing.
    cConfig::Instance()->SetValue("trophy", ConfigPersistence::Transient, "silver_3");
    m_journal->OpenTrophyRoom();
    EXPECT_EQ(room->GetPending(), (std::vector<std::string> { "silver_3" }));
}

// Window names count stages from 1, so stage 2 fills the "_3" texts. A key with 0 counts as spirit
// and 3 as gold; levels without a key are not counted at all.
TEST_F(StageScreenTest, StageMedalCountsLeaveZeroEmpty)
{
    m_profile.m_stage_progress = 2;
    m_profile.m_medals = { { 2000, 0 }, { 2001, 3 }, { 2002, 3 } };
    m_journal->ShowStageMedalCounts(2);
    m_journal->ShowStageMedalCounts(0);
    EXPECT_EQ(TextOf(Child("medal_stage_spirit_text_3")), "1");
    EXPECT_EQ(TextOf(Child("medal_stage_bronze_text_3")), "");
    EXPECT_EQ(TextOf(Child("medal_stage_silver_text_3")), "");
    EXPECT_EQ(TextOf(Child("medal_stage_gold_text_3")), "2");
    for (const char* kind : { "spirit", "bronze", "silver", "gold" })
        EXPECT_EQ(TextOf(Child(std::string("medal_stage_") + kind + "_text_1")), "") << kind;
}

// The turn runs GRANT_START, GRANT_PLAYS, PAUSE, WAIT_TURN, FADE_OUT and then the fade in. Most
// steps run on time, but the start waits for the flow's fade to go and WAIT_TURN for a call of
// TurnPage. The journal takes no input until the end.
TEST_F(StageScreenTest, AMedalGrantRunsEveryPhaseOfThePageTurn)
{
    m_profile.m_stage_progress = 1;
    m_profile.m_level_progress = 2;
    m_profile.m_medals[1001] = 3;
    Enter(1);
    // The property has to be set before Show, which reads it, picks "give_gold" from "medal_gold"
    // and empties it so that the next Show does not grant again.
    m_journal->SetProperty("medal_grant", "medal_gold");
    m_journal->Show();
    EXPECT_EQ(m_journal->GetProperty("medal_grant"), "");
    EXPECT_TRUE(m_journal->IsPageTurnRunning());
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::GRANT_START);
    EXPECT_EQ(m_journal->GetGrantAnimation(), "give_gold");

    // Held while the flow's fade shows: the grant does not advance.
    m_logic.m_fade_shown = true;
    UntilWorking(m_journal);
    Frames(30);
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::GRANT_START);
    EXPECT_FALSE(m_journal->IsAnimationPlaying("give_gold"));
    m_logic.m_fade_shown = false;
    Frame();
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::GRANT_PLAYS);
    EXPECT_TRUE(m_journal->IsAnimationPlaying("give_gold"));
    // A call that comes too early is dropped and not remembered: the page still stops in WAIT_TURN
    // later on.
    m_journal->TurnPage();
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::GRANT_PLAYS) << "only a waiting page turns";

    const int granting = FramesWhile([&] { return m_journal->GetPagePhase() == StageScreen::GRANT_PLAYS; });
    EXPECT_NEAR(granting, 36, 3) << "the 0.6 s grant animation";
    const int pause = FramesWhile([&] { return m_journal->GetPagePhase() == StageScreen::PAUSE; });
    EXPECT_NEAR(pause, 30, 2);
    ASSERT_EQ(m_journal->GetPagePhase(), StageScreen::WAIT_TURN);
    Frames(30);
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::WAIT_TURN) << "waits for the flow";
    // No input reaches the journal meanwhile.
    Click(BookmarkX(0), kBookmarkY);
    EXPECT_EQ(m_logic.GetLevelIndex(), 2);

    m_journal->TurnPage();
    ASSERT_EQ(m_journal->GetPagePhase(), StageScreen::FADE_OUT);
    Frames(23);
    // After 23 of about 45 frames roughly half of the fade is done, 1 - 23 / 45 = 0.49. The fade
    // works on the colour of the visual, so the window's own alpha has to stay at 1.
    const float halfway = Child("diary_left")->GetVisual().GetColor().a;
    EXPECT_NEAR(halfway, 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(Child("diary_left")->GetAlpha(), 1.0f) << "the page keeps its own alpha";
    const int out = 23 + FramesWhile([&] { return m_journal->GetPagePhase() == StageScreen::FADE_OUT; });
    EXPECT_NEAR(out, 45, 2);
    // The turn still counts as running while the new page fades in, so this measures the second
    // half alone.
    const int in = FramesWhile([&] { return m_journal->IsPageTurnRunning(); });
    EXPECT_NEAR(in, 45, 2);
    EXPECT_NEAR(Child("diary_left")->GetVisual().GetColor().a, 1.0f, 0.05f);
    // Input is back.
    Click(BookmarkX(0), kBookmarkY);
    EXPECT_EQ(m_logic.GetLevelIndex(), 0);
}

// A star stands for a turn without a medal: the grant animation and the pause are skipped and the
// page waits at once. The level progress is 1 because 0 would make the page hold back the new
// stage.
TEST_F(StageScreenTest, AStarWaitsForTheTurnBeforeTheCardsChange)
{
    m_profile.m_stage_progress = 2;
    m_profile.m_level_progress = 1;
    Enter(2);
    // The card is hidden by hand as a marker. It comes back only when the cards are updated, which
    // dates that update to after the turn.
    Child("plane_card")->SetVisible(false);
    m_journal->SetProperty("medal_grant", "*");
    m_journal->Show();
    EXPECT_EQ(m_journal->GetPagePhase(), StageScreen::WAIT_TURN);
    EXPECT_EQ(m_journal->GetGrantAnimation(), "");
    UntilWorking(m_journal);
    Frames(10);
    EXPECT_FALSE(Shown("plane_card")) << "not updated before the turn";
    m_journal->TurnPage();
    FramesWhile([&] { return m_journal->IsPageTurnRunning(); });
    EXPECT_TRUE(Shown("plane_card"));
    EXPECT_TRUE(Shown("tree_draw"));
}

// With no medal_grant set, Show itself updates the cards and no turn runs. At progress 2 the
// completed stages 0 and 1 have cards, while stage 2 has none yet.
TEST_F(StageScreenTest, AnEmptyGrantUpdatesTheCardsAtOnce)
{
    m_profile.m_stage_progress = 2;
    Enter(2);
    Child("plane_card")->SetVisible(false);
    m_journal->Show();
    EXPECT_FALSE(m_journal->IsPageTurnRunning());
    EXPECT_TRUE(Shown("plane_card"));
    EXPECT_TRUE(Shown("damba_card"));
    EXPECT_FALSE(Shown("tree_card"));
    EXPECT_EQ(Child("newspaper_date")->GetProperty("text"), "Valley Herald, 3 May");
}

// At level progress 0 the turned page still shows the stage just completed, 1, instead of the new
// stage 2. The change of content happens as FADE_OUT ends, when the old page is invisible, so the
// checks come right after that phase.
TEST_F(StageScreenTest, TheFirstLevelOfANewStageHoldsThePageBack)
{
    m_profile.m_stage_progress = 2;
    m_profile.m_level_progress = 0;
    Enter(2);
    m_journal->SetProperty("medal_grant", "*");
    m_journal->Show();
    UntilWorking(m_journal);
    m_journal->TurnPage();
    FramesWhile([&] { return m_journal->GetPagePhase() == StageScreen::FADE_OUT; });
    EXPECT_TRUE(m_journal->IsAnimationPlaying("stage_1"));
    EXPECT_TRUE(Shown("damba_draw")) << "the stage just completed";
    EXPECT_FALSE(Shown("tree_draw"));
    EXPECT_FALSE(m_journal->IsHoldBack()) << "cleared after its use";

    // Replaying, the page goes to the newest stage.
    m_profile.m_replaying = true;
    m_journal->SetProperty("medal_grant", "*");
    m_journal->Show();
    // The page already waits after Show with a star, so it can be turned at once. The form is
    // still working from the first round, and no wait is needed.
    m_journal->TurnPage();
    FramesWhile([&] { return m_journal->GetPagePhase() == StageScreen::FADE_OUT; });
    EXPECT_TRUE(Shown("tree_draw"));
    EXPECT_FALSE(Shown("damba_draw"));
}

// SelectLastStage goes to the stage before the newest and to that stage's last level. At progress
// 3 this is stage 2 with bookmark 8, the last of nine; at progress 0 it stays on stage 0 with
// bookmark 3, the last of four.
TEST_F(StageScreenTest, LastLocationAndTheLastStageAtTheFirstStart)
{
    // A fresh profile: the drawing of the first stage shows whatever was asked.
    Enter(0);
    m_journal->SetProperty("last_location", "false");
    m_journal->UpdateStageCards();
    EXPECT_TRUE(Shown("plane_draw"));

    m_journal->SelectLastStage();
    EXPECT_EQ(m_profile.m_stage, 0) << "no stage -1 at progress 0";
    EXPECT_EQ(m_logic.GetStageIndex(), 0);
    EXPECT_EQ(m_journal->GetSelectedBookmark(), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Shown("arrow_stage_" + std::to_string(i))) << i;

    // Later on, "false" hides the newest stage's drawing.
    m_profile.m_stage_progress = 3;
    // Setting the property takes effect at once here, with no call of UpdateStageCards in between.
    m_journal->SetProperty("last_location", "false");
    EXPECT_FALSE(Shown("gate_draw"));
    m_journal->SetProperty("last_location", "true");
    EXPECT_TRUE(Shown("gate_draw"));
    m_journal->SelectLastStage();
    EXPECT_EQ(m_profile.m_stage, 2);
    EXPECT_EQ(m_journal->GetSelectedBookmark(), 8);
}

// With no levels there is nothing to select, so the index becomes -1 and must not be used to look
// up a level record.
TEST_F(StageScreenTest, AStageWithoutLevelsSkipsRowsPictureAndTexts)
{
    m_profile.m_stage_progress = 1;
    Enter(0);
    GameLogicConfig::Instance()->m_stages[1].levels.clear();
    // The marker texts tell a skipped update from one that wrote an empty text: either write would
    // replace them.
    Child("journal_text")->SetProperty("text", "marker");
    Child("gold_3")->SetProperty("text", "marker");
    m_journal->SelectStage(1);
    EXPECT_EQ(m_logic.GetLevelIndex(), -1);
    EXPECT_EQ(TextOf(Child("journal_text")), "marker");
    EXPECT_EQ(TextOf(Child("gold_3")), "marker");
}

} // namespace
