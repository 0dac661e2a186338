// The stage flow from the main menu's start to a level and back, on the build's data.

#include "engine/core/cConfig.h"
#include "engine/gui/GUIStatic.h"
#include "game/board/LinkManager.h"
#include "game/board/Selector.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameProfileCreator.h"
#include "game/flow/GameScreen.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "game/framework/GameOkBox.h"
#include "game/framework/GameRecords.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/CompleteScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StageScreen.h"
#include "game/screens/TrophyScreen.h"
#include "tests/game/forms/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using GameFramework::GameForm;

class PlayFlowTest : public PlayFixture
{
protected:
    // Closes the timed hints as a player would once they may be closed, and clicks the hint's
    // swaps while the board rests (the swap lesson's too, which stays up over its swap), until
    // the level ends or the limit of swaps is used.
    bool PlayToWin(int swaps)
    {
        for (int i = 0; i < 20000 && swaps > 0; ++i) {
            GameScreen* screen = Screen();
            if (screen->GetPhase() >= 10)
                return GamePanel::Instance()->m_goal_reached;
            if (Flow()->GetState() == 28 && Flow()->IsHintShown()) {
                Ticks(65);
                ClickMouse();
                continue;
            }
            const int phase = screen->GetPhase();
            if ((phase == 2 || phase == 8) && Selector::Instance()->IsIdle() && Selector::Instance()->m_input_enabled
                && (phase == 8 || !Flow()->IsHintShown()) && HintSwap()) {
                --swaps;
                continue;
            }
            Tick();
        }
        return false;
    }
    // A player who has seen every hint and solved every minigame, on the first level's board.
    void PlayTheFirstLevel(const char16_t* player)
    {
        StartGame(player);
        Profile* profile = CurrentProfile;
        ASSERT_NE(profile, nullptr);
        for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages)
            profile->m_minigames_done[stage.minigame] = true;
        profile->m_hints_shown.assign(Profile::HintCount, true);
        m_game->OnStartGame(nullptr);
        ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 3; }, 3000));
        StageScreen* journal = Flow()->GetStageScreen();
        ASSERT_TRUE(TickUntil([&] { return journal->GetState() == GameForm::WORKING; }, 120));
        ClickPlay(journal);
        ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 9; }, 3000));
        ASSERT_TRUE(TickUntil([&] { return Screen()->GetPhase() == 2; }, 900));
    }
    void ClickPlay(StageScreen* journal)
    {
        ASSERT_TRUE(ProceedUntil([&] { return !Flow()->IsHintShown(); }, 600));
        GUIWindow* play = journal->FindChild("play_button");
        ASSERT_NE(play, nullptr);
        ClickWindow(play);
    }
};

TEST_F(PlayFlowTest, AFreshPlayerWinsTheFirstLevelLosesTheNextAndKeepsTheRecords)
{
    StartGame();
    Profile* profile = CurrentProfile;
    ASSERT_NE(profile, nullptr);
    // The stages' minigames count as solved: this journey plays levels only.
    for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages)
        profile->m_minigames_done[stage.minigame] = true;
    m_game->OnStartGame(nullptr);
    EXPECT_EQ(m_game->GetCurrentState(), m_game->GetStageFlow());
    // The stage's opening, if it has any to show, then the journal of the first stage.
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 3; }, 3000));
    EXPECT_TRUE(profile->m_stage_entered);
    ASSERT_EQ(Flow()->GetStageIndex(), 0);
    ASSERT_EQ(Flow()->GetLevelIndex(), 0);
    StageScreen* journal = Flow()->GetStageScreen();
    ASSERT_TRUE(TickUntil([&] { return journal->GetState() == GameForm::WORKING; }, 120));

    // The journal's play button, then whatever the shop and the story put before the level.
    ClickPlay(journal);
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 9; }, 3000));
    GameScreen* screen = Screen();
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_FALSE(journal->IsVisible());
    ASSERT_TRUE(TickUntil([&] { return screen->GetPhase() == 2 || screen->GetPhase() == 7; }, 600));

    ASSERT_TRUE(PlayToWin(300));
    EXPECT_TRUE(TickUntil([&] { return Flow()->GetState() == 14; }, 1200));
    CompleteScreen* results = Flow()->GetCompleteScreen();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->IsVisible());
    const int medal = profile->m_medals[0];
    EXPECT_EQ(medal, 3);
    EXPECT_EQ(results->GetProperty("medal"), "medal_gold");
    EXPECT_EQ(results->GetProperty("bonus"), "true");

    // The results count up; their back button closes them, and the rune asks for a click.
    ASSERT_TRUE(TickUntil([&] { return results->GetRevealStage() == 7; }, 900));
    Tick();
    GUIWindow* back = results->FindChild("back_to_game");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsVisible());
    ClickWindow(back);
    ASSERT_TRUE(TickUntil([&] { return !results->IsVisible(); }, 60));
    // A fast win earns trophies: their room was held back under the results and comes now.
    EXPECT_EQ(Flow()->GetState(), 24);
    EXPECT_TRUE(Flow()->IsTrophyRoomVisible());
    TrophyScreen* room = Flow()->GetStageScreen()->GetTrophyScreen();
    ASSERT_TRUE(TickUntil(
        [&] {
            if (room->GetState() == GameForm::WORKING) {
                ClickMouse();
                if (GUIWindow* roomBack = room->FindChild("back_button"))
                    ClickWindow(roomBack);
            }
            return Flow()->GetState() == 13;
        },
        900));
    EXPECT_EQ(profile->m_level_progress, 1);
    EXPECT_EQ(Flow()->GetLevelIndex(), 1);
    ASSERT_TRUE(TickUntil([&] { return screen->GetContinuePrompt()->IsVisible(); }, 900));
    ClickMouse();
    // Back in the journal, which grants the gold medal and turns the page (under the next
    // level's dialogue, when it has one).
    bool pageTurned = false;
    ASSERT_TRUE(ProceedUntil(
        [&] {
            pageTurned = pageTurned || journal->IsPageTurnRunning();
            return Flow()->GetState() == 3;
        },
        1200));
    EXPECT_TRUE(pageTurned);
    EXPECT_EQ(journal->GetGrantAnimation(), "give_gold");
    EXPECT_TRUE(TickUntil([&] { return !screen->IsVisible(); }, 60));
    ASSERT_TRUE(
        TickUntil([&] { return !journal->IsPageTurnRunning() && journal->GetState() == GameForm::WORKING; }, 1200));
    const int scoreAfterWin = profile->m_score;
    EXPECT_GT(scoreAfterWin, 0);
    EXPECT_GT(profile->m_coins, 0);

    // The second level, lost on time.
    ClickPlay(journal);
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 9; }, 3000));
    EXPECT_NE(screen->GetPathForm(), nullptr);
    ASSERT_TRUE(TickUntil([&] { return screen->GetPhase() == 2 || screen->GetPhase() == 7; }, 600));
    GamePanel* panel = GamePanel::Instance();
    panel->m_used_time = panel->m_level_time - 0.5f;
    ASSERT_TRUE(TickUntil(
        [&] {
            if (Flow()->GetState() == 28 && Flow()->IsHintShown())
                ClickMouse();
            return screen->GetPhase() >= 12 || Flow()->GetState() == 3;
        },
        3000));
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 3; }, 1200));
    EXPECT_EQ(profile->m_level_progress, 1);
    // The journal keeps a key for each level it showed; the lost level's holds no medal.
    EXPECT_EQ(profile->m_medals[1], 0);
    EXPECT_EQ(profile->m_score, scoreAfterWin);

    // The journal's back button: the top ten and the player's files are written.
    ASSERT_TRUE(
        TickUntil([&] { return !journal->IsPageTurnRunning() && journal->GetState() == GameForm::WORKING; }, 1200));
    GUIWindow* journalBack = journal->FindChild("back_button");
    ASSERT_NE(journalBack, nullptr);
    ClickWindow(journalBack);
    ASSERT_TRUE(TickUntil([&] { return m_game->GetCurrentState() == m_game->GetMenuState(); }, 300));

    const WString name = profile->GetName();
    GameFramework::ProfileManager::Instance()->SetCreator(
        std::make_unique<GameProfileCreator>(m_game->GetUserFolder()));
    ASSERT_TRUE(GameFramework::ProfileManager::Instance()->GetProfiles()->Select(name));
    Profile* reloaded = CurrentProfile;
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->m_medals[0], 3);
    EXPECT_EQ(reloaded->m_level_progress, 1);
    EXPECT_EQ(reloaded->m_score, scoreAfterWin);
    ASSERT_NE(CurrentTopScore, nullptr);
    const LevelBest* best = CurrentTopScore->FindLevelRecord(0);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->best_score_name, name);
    bool listed = false;
    for (const auto& [score, holder] : CurrentTopScore->m_top_ten)
        listed = listed || (holder == name && score == scoreAfterWin);
    EXPECT_TRUE(listed);
}

// "Exit to menu" by clicks while a prompt is still to come: the board settles under the fade to
// the main menu, and the prompt it would have shown does not hold the way out for a click.
TEST_F(PlayFlowTest, TheInGameMenusExitReachesTheMainMenuWithoutAnotherClick)
{
    PlayTheFirstLevel(u"Leaver");
    if (HasFatalFailure())
        return;
    GamePanel* panel = GamePanel::Instance();
    ClickWindow(panel->GetPanelForm()->FindChild("menu_button"));
    ASSERT_TRUE(TickUntil([&] { return panel->GetMenu()->GetState() == GameForm::WORKING; }, 120));
    // A spell's prompt, due as soon as the board runs again.
    constexpr int kSpellPrompt = 6;
    CurrentProfile->m_hints_shown[kSpellPrompt] = false;
    Selector::Instance()->m_tutorial_hint_id = kSpellPrompt;
    ClickWindow(panel->GetMenu()->FindChild("exit_to_menu"));
    EXPECT_EQ(Flow()->GetState(), 7);
    bool prompted = false;
    EXPECT_TRUE(TickUntil(
        [&] {
            prompted = prompted || Flow()->IsHintShown();
            return m_game->GetCurrentState() == m_game->GetMenuState();
        },
        300));
    EXPECT_FALSE(prompted);
}

// Back from play with a score for the top of the records: the main menu grants the records
// trophy, whose room opens over the menu by the stage flow's state 22 while the flow is not the
// current state; the player closes it by clicks, and the next start leaves 22 for the journal.
TEST_F(PlayFlowTest, ARecordsTrophyFromTheMenuOpensARoomThePlayerClosesAndTheNextStartLeavesIt)
{
    PlayTheFirstLevel(u"Recorder");
    if (HasFatalFailure())
        return;
    Profile* profile = CurrentProfile;
    StageScreen* journal = Flow()->GetStageScreen();
    GamePanel* panel = GamePanel::Instance();
    panel->m_used_time = panel->m_level_time - 0.5f;
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 3; }, 3000));
    ASSERT_TRUE(
        TickUntil([&] { return !journal->IsPageTurnRunning() && journal->GetState() == GameForm::WORKING; }, 1200));

    profile->m_score = 2000000000;
    ClickWindow(journal->FindChild("back_button"));
    ASSERT_TRUE(TickUntil([&] { return m_game->GetCurrentState() == m_game->GetMenuState(); }, 300));
    ASSERT_TRUE(TickUntil([&] { return Flow()->GetState() == 22; }, 300));
    EXPECT_EQ(m_game->GetCurrentState(), m_game->GetMenuState());
    EXPECT_EQ(
        profile->m_trophies.size() > 0 ? *std::max_element(profile->m_trophies.begin(), profile->m_trophies.end()) : 0,
        3);
    EXPECT_TRUE(Flow()->IsTrophyRoomVisible());
    EXPECT_FALSE(journal->IsVisible());
    TrophyScreen* room = journal->GetTrophyScreen();
    ASSERT_TRUE(TickUntil([&] { return room->GetState() == GameForm::WORKING; }, 300));
    Ticks(30);
    EXPECT_EQ(Flow()->GetState(), 22) << "the flow does not run under the menu";
    // The room takes the player's clicks: one moves the reveal on, its back button closes it,
    // and the new-record box under it has the input again (its "ok" opens the records).
    GUIWindow* roomBack = room->FindChild("back_button");
    ASSERT_NE(roomBack, nullptr);
    ASSERT_TRUE(TickUntil(
        [&] {
            if (!roomBack->IsVisible())
                ClickMouse();
            return roomBack->IsVisible();
        },
        300));
    Tick();
    ClickWindow(roomBack);
    ASSERT_TRUE(TickUntil([&] { return !room->IsVisible(); }, 120));
    GameFramework::GameOkBox* box = GameFramework::GetOkBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetState(), GameForm::WORKING);
    ClickWindow(box->FindChild("ok"));
    GameForm* records = m_game->GetMainMenu()->GetRecords();
    EXPECT_TRUE(TickUntil([&] { return records->GetState() == GameForm::WORKING; }, 120));

    m_game->OnStartGame(nullptr);
    EXPECT_EQ(m_game->GetCurrentState(), m_game->GetStageFlow());
    EXPECT_NE(Flow()->GetState(), 22);
    ASSERT_TRUE(ProceedUntil([&] { return Flow()->GetState() == 3; }, 3000));
    EXPECT_TRUE(TickUntil([&] { return !room->IsVisible(); }, 300));
    EXPECT_TRUE(TickUntil([&] { return journal->GetState() == GameForm::WORKING; }, 120));
    EXPECT_FALSE(Flow()->IsTrophyScreenShown());
}

} // namespace
