// The play screen's phases on the first sample level, entered through the stage flow.

#include "engine/gui/GUIStatic.h"
#include "game/board/Selector.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "tests/game/forms/PlayFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameFramework::GameForm;

class PlayScreenTest : public PlayFixture
{
protected:
    // The first level shown, its intro under way.
    void Play(bool hintsSeen = true)
    {
        StartGame();
        if (hintsSeen)
            CurrentProfile->m_hints_shown.assign(Profile::HintCount, true);
        m_game->OnStartGame(nullptr);
        Tick();
        Flow()->SetState(9);
        ASSERT_EQ(Flow()->GetState(), 9);
        ASSERT_TRUE(Screen()->IsVisible());
    }
    int FramesUntilPhase(int phase, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (Screen()->GetPhase() == phase)
                return i;
            Tick();
        }
        return -1;
    }
};

TEST_F(PlayScreenTest, TheIntroTrailsTheMoveLinesThenTheBoardDimsAndPlayStarts)
{
    Play();
    GameScreen* screen = Screen();
    EXPECT_EQ(screen->GetPhase(), 0);
    EXPECT_FALSE(screen->GetRunChipEffects().empty());
    EXPECT_EQ(screen->GetBackground()->GetName(), "background");
    // About a second of trails, then about two of dimming while the path fades in.
    const int intro = FramesUntilPhase(1);
    EXPECT_GE(intro, 55);
    EXPECT_LE(intro, 120);
    const int reveal = FramesUntilPhase(2);
    EXPECT_GE(reveal, 110);
    EXPECT_LE(reveal, 130);
    EXPECT_FLOAT_EQ(screen->GetBackgroundColour()[0], 0.5f);
    EXPECT_FLOAT_EQ(screen->GetPathAlpha(), 1.0f);
    // The level time runs in play.
    const float used = GamePanel::Instance()->m_used_time;
    Ticks(30);
    EXPECT_GT(GamePanel::Instance()->m_used_time, used);
}

TEST_F(PlayScreenTest, WithTheMenuOpenTheBoardAndTheClockStandStill)
{
    Play();
    ASSERT_GE(FramesUntilPhase(2), 0);
    GamePanel* panel = GamePanel::Instance();
    panel->OnMenuButton(nullptr);
    Tick();
    ASSERT_TRUE(panel->IsMenuOpen());
    const float used = panel->m_used_time;
    Ticks(30);
    EXPECT_FLOAT_EQ(panel->m_used_time, used);
    panel->OnBackToGame(nullptr);
    Ticks(10);
    EXPECT_GT(panel->m_used_time, used);
}

TEST_F(PlayScreenTest, GoalAndTimeUpInOneFrameWinAndTheEndWaitsForItsText)
{
    Play();
    ASSERT_GE(FramesUntilPhase(2), 0);
    GamePanel* panel = GamePanel::Instance();
    panel->m_goal_reached = true;
    panel->m_time_up = true;
    Tick();
    GameScreen* screen = Screen();
    EXPECT_GE(screen->GetPhase(), 3);
    EXPECT_TRUE(screen->GetLevelCompleteText()->IsVisible());
    EXPECT_FALSE(screen->GetTimeIsUpText()->IsVisible());
    // Nothing hands over while the text still shows.
    ASSERT_TRUE(TickUntil([&] { return screen->GetPhase() == 4; }, 120));
    EXPECT_EQ(Flow()->GetState(), 9);
    EXPECT_TRUE(screen->GetLevelCompleteText()->IsVisible());
    ASSERT_TRUE(TickUntil([&] { return Flow()->GetState() != 9; }, 600));
    EXPECT_FALSE(screen->GetLevelCompleteText()->IsVisible());
    EXPECT_EQ(screen->GetPhase(), 14);
    EXPECT_EQ(Flow()->GetState(), 14);
}

TEST_F(PlayScreenTest, ALostLevelSettlesAndReturnsToTheJournal)
{
    Play();
    ASSERT_GE(FramesUntilPhase(2), 0);
    GamePanel::Instance()->m_time_up = true;
    Tick();
    EXPECT_TRUE(Screen()->GetTimeIsUpText()->IsVisible());
    Tick();
    EXPECT_EQ(Flow()->GetState(), 19);
    ASSERT_TRUE(TickUntil([&] { return Flow()->GetState() == 3; }, 900));
    EXPECT_EQ(Screen()->GetPhase(), 14);
}

TEST_F(PlayScreenTest, TheFirstPromptKeepsInputOffUntilAKeyChipCanBeShown)
{
    Play(false);
    ASSERT_GE(FramesUntilPhase(2), 0);
    // The board is still empty: no key chip to point at.
    Tick();
    EXPECT_FALSE(Selector::Instance()->m_input_enabled);
    EXPECT_FALSE(CurrentProfile->m_hints_shown[1]);
    ASSERT_TRUE(TickUntil([&] { return CurrentProfile->m_hints_shown[1]; }, 600));
    EXPECT_TRUE(Selector::Instance()->m_input_enabled);
    EXPECT_EQ(Screen()->GetPhase(), 7);
    EXPECT_EQ(Flow()->GetState(), 28);
    // The clock stands while the prompt shows; a click after a second closes it and play goes on.
    const float used = GamePanel::Instance()->m_used_time;
    Ticks(65);
    EXPECT_FLOAT_EQ(GamePanel::Instance()->m_used_time, used);
    ClickMouse();
    ASSERT_TRUE(TickUntil([&] { return Screen()->GetPhase() == 2 || Screen()->GetPhase() == 8; }, 120));
    EXPECT_EQ(Flow()->GetState(), 9);
}

// Leaving the game in any phase of a level lets every window and board object go cleanly.
class PlayQuitTest : public PlayScreenTest, public testing::WithParamInterface<int>
{
};

TEST_P(PlayQuitTest, TheGameCanBeQuitInThisPhase)
{
    const int phase = GetParam();
    Play();
    if (phase == 4 || phase == 11) {
        ASSERT_GE(FramesUntilPhase(2), 0);
        GamePanel::Instance()->m_goal_reached = true;
    }
    if (phase == 11) {
        ASSERT_TRUE(TickUntil([&] { return Flow()->GetState() == 14; }, 900));
        Flow()->SetState(13);
    }
    ASSERT_GE(FramesUntilPhase(phase), 0);
    Ticks(3);
}

INSTANTIATE_TEST_SUITE_P(Phases, PlayQuitTest, testing::Values(0, 1, 2, 4, 11));

} // namespace
