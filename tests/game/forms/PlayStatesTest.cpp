// The stage flow's states around a level, its hints and the results screen, each entered the
// way the play screen, the panel or the journal enter them.

#include "engine/core/cConfig.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "game/screens/CompleteScreen.h"
#include "game/screens/StageScreen.h"
#include "game/screens/TrophyScreen.h"
#include "tests/game/forms/PlayFixture.h"
#include "tests/game/framework/PlayerFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using GameFramework::GameForm;

// Drives the stage flow through won levels, hints and overlays, and checks what each state leaves
// in the profile, the results screen and the play screen. Most tests start with Enter, which
// reaches the journal with the first stage's opening already done. Those about a win then call
// Win, which writes the panel's clock and requests state 18 from state 9. Medal, coins and bonus
// flag are handed on as properties of the results screen, which state 14 or a direct Show turns
// into text and trophies. Trophies are read by the fixed indices below.
constexpr int kLevelsTrophy = 1;
constexpr int kLuckTrophy = 5;
constexpr int kWinsTrophy = 6;
constexpr int kCoinsTrophy = 7;
constexpr int kCompleteTrophy = 8;

// Enter has to run before Win and before any use of m_profile: it fills that pointer, and Win
// writes the trophies through it.
class PlayStatesTest : public PlayFixture
{
protected:
    // In the journal of the first stage.
    void Enter()
    {
        StartGame();
        m_profile = CurrentProfile;
        ASSERT_NE(m_profile, nullptr);
        // The first stage's minigame and comics are behind the player: the journal at once.
        m_profile->m_minigames_done["minigame_0"] = true;
        // Together with the minigame entry this makes OnStartGame land in state 3; without both,
        // the ASSERT below could meet the stage's opening instead.
        m_profile->m_stage_entered = true;
        m_game->OnStartGame(nullptr);
        Tick();
        ASSERT_EQ(Flow()->GetState(), 3);
        GamePanel::Instance()->m_stage_flow = Flow();
    }
    // The level won in `used` of `limit` seconds, from play.
    void Win(float limit, float used)
    {
        GamePanel* panel = GamePanel::Instance();
        panel->m_level_time = limit;
        panel->m_used_time = used;
        // All grades go back to zero, so a grade seen after Win was given by this win and not left
        // over from an earlier one.
        m_profile->m_trophies.assign(Profile::TrophyCount, 0);
        // A request for the state already held does nothing. Putting 9 in place first makes each
        // win start from play, also when Win is called several times in one test.
        Flow()->SetStateDirectly(9);
        Flow()->SetState(18);
    }
    CompleteScreen* Results() const { return Flow()->GetCompleteScreen(); }
    WString MedalText() const
    {
        // A missing child or one of another type gives an empty text, so the comparison in the
        // test fails instead of following a null pointer.
        const auto* text = dynamic_cast<const GUIStatic*>(Results()->FindChild("medal_bonus_text"));
        return text != nullptr ? text->GetText() : WString();
    }
    static WString Localized(const char* id) { return GUISystem::Instance()->GetTextTable()->GetText(id); }

    Profile* m_profile { nullptr };
};

// Each row is one win of level 0 with only its own earlier medal on record. Of 300 seconds, 100 is
// exactly a third and still gold, 150 is half and silver, and 200.01 is just over two thirds and
// gets no medal. Finishing with 15 seconds left gives the luck grade without a medal, while 18 and
// 36 seconds give levels grades 3 and 1 on top of gold.
TEST_F(PlayStatesTest, AWonLevelGetsItsMedalCoinsAndTrophiesByItsTime)
{
    Enter();
    const LevelRecord* level = Flow()->GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    const struct {
        float limit, used;
        int previous;
        const char* medal;
        const char* bonus;
        int coinsIndex, best, luck, levels;
    } cases[] = {
        { 300.0f, 100.0f, 0, "medal_gold", "true", 3, 3, 0, 0 },
        { 300.0f, 200.01f, 0, "", "false", 0, 0, 0, 0 },
        { 300.0f, 150.0f, 0, "medal_silver", "true", 2, 2, 0, 0 },
        // No better than before: nothing gained, nothing lost.
        { 300.0f, 150.0f, 3, "medal_silver", "false", 0, 3, 0, 0 },
        { 300.0f, 285.0f, 0, "", "false", 0, 0, 1, 0 },
        { 300.0f, 18.0f, 0, "medal_gold", "true", 3, 3, 0, 3 },
        { 300.0f, 36.0f, 0, "medal_gold", "true", 3, 3, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        // The medals are cleared for each row because the best one is kept: the gold of the first
        // row would otherwise turn the later silver into no gain.
        m_profile->m_medals.clear();
        if (c.previous != 0)
            m_profile->m_medals[0] = c.previous;
        Win(c.limit, c.used);
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Results()->GetProperty("medal"), c.medal);
        EXPECT_EQ(Results()->GetProperty("bonus"), c.bonus);
        // The coins come from the level's own table, indexed by the medal's grade if it is an
        // improvement and by 0 if not. A first silver takes coins[2]; a silver after a gold takes
        // coins[0], while the stored best stays 3.
        EXPECT_EQ(
            Results()->GetProperty("coins"), std::to_string(level->coins[static_cast<std::size_t>(c.coinsIndex)]));
        EXPECT_EQ(Results()->GetProperty("level_id"), "0");
        EXPECT_EQ(m_profile->m_medals[0], c.best);
        EXPECT_EQ(m_profile->m_trophies[kLuckTrophy], c.luck);
        EXPECT_EQ(m_profile->m_trophies[kLevelsTrophy], c.levels);
    }
    // The list of won levels is not cleared between the rows, so seven wins of level 0 must have
    // left a single entry.
    EXPECT_EQ(m_profile->m_won_levels, std::vector<std::int32_t> { 0 });
}

// The trophy depends on the count reached by this win. Four earlier levels plus level 0 make five
// and give grade 1; five earlier ones make six and give nothing, so passing the mark does not
// award it again.
TEST_F(PlayStatesTest, TheWinsTrophyComesAtTheFifthDistinctLevel)
{
    Enter();
    for (const auto& [before, grade] : { std::pair { 4, 1 }, std::pair { 5, 0 } }) {
        m_profile->m_won_levels.clear();
        // Ids from 5000 up stand for other levels and cannot be mistaken for level 0, which Win
        // adds.
        for (int i = 0; i < before; ++i)
            m_profile->m_won_levels.push_back(5000 + i);
        Win(300.0f, 250.0f);
        EXPECT_EQ(m_profile->m_trophies[kWinsTrophy], grade) << before;
        // Winning the same level again counts nothing.
        Win(300.0f, 250.0f);
        EXPECT_EQ(m_profile->m_won_levels.size(), static_cast<std::size_t>(before + 1));
    }
}

// State 10 works out what comes next, and the flow then waits in 13 with the following state held
// as the return state: 5 for a level, 2 for a new stage, 20 after the last level of all.
TEST_F(PlayStatesTest, TheLevelResultMovesOnToTheNextLevelStageOrTheEnd)
{
    Enter();
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    // Two stages are needed: one row moves from stage 0 to stage 1, and the loop below switches
    // between them.
    ASSERT_GE(stages.size(), 2u);
    const int lastStage = static_cast<int>(stages.size()) - 1;
    const struct {
        const char* name;
        int stage, level, progress, levelProgress;
        int returnState, nextStage, nextLevel, progressAfter, levelProgressAfter;
        // Progress moves only when the level won is at the player's furthest stage. In the first
        // row level progress goes from 0 to 1. In the replay stage progress is already 1, so
        // winning in stage 0 changes neither number. Crossing into stage 1 raises stage progress
        // to 1, drops level progress from 3 to 0 and clears the entered flag.
        bool entered;
    } cases[] = {
        { "next level", 0, 0, 0, 0, 5, 0, 1, 0, 1, true },
        { "next level replayed", 0, 0, 1, 0, 5, 0, 1, 1, 0, true },
        { "new stage", 0, static_cast<int>(stages[0].levels.size()) - 1, 0, 3, 2, 1, 0, 1, 0, false },
        { "last of all", lastStage, static_cast<int>(stages.back().levels.size()) - 1, lastStage, 0, 20, lastStage,
            static_cast<int>(stages.back().levels.size()) - 1, lastStage, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_profile->m_stage = c.stage;
        m_profile->m_stage_progress = c.progress;
        m_profile->m_level_progress = c.levelProgress;
        m_profile->m_stage_entered = true;
        // Going to another stage and back keeps the selection left by the previous row out of this
        // one. The level is chosen last, since it is an index into the chosen stage.
        Flow()->SelectStage(c.stage == 0 ? 1 : 0);
        Flow()->SelectStage(c.stage);
        Flow()->SelectLevel(c.level);
        Flow()->SetStateDirectly(14);
        Flow()->SetState(10);
        EXPECT_EQ(Flow()->GetState(), 13);
        EXPECT_EQ(Flow()->GetReturnState(), c.returnState);
        EXPECT_EQ(Flow()->GetStageIndex(), c.nextStage);
        EXPECT_EQ(Flow()->GetLevelIndex(), c.nextLevel);
        EXPECT_EQ(m_profile->m_stage_progress, c.progressAfter);
        EXPECT_EQ(m_profile->m_level_progress, c.levelProgressAfter);
        EXPECT_EQ(m_profile->m_stage_entered, c.entered);
        EXPECT_EQ(Screen()->GetPhase(), 11);
    }
}

TEST_F(PlayStatesTest, StatesKeepOrHideTheJournalAndTheTrophyRoomAsAsked)
{
    Enter();
    StageScreen* journal = Flow()->GetStageScreen();
    ASSERT_TRUE(journal->IsVisible());
    // The same state again does nothing.
    Flow()->SetState(3);
    EXPECT_EQ(Flow()->GetState(), 3);

    // 23 without a trophy room up stays where it was.
    Flow()->SetState(23);
    EXPECT_EQ(Flow()->GetState(), 3);

    // Leaving the journal for the story or a hint keeps it; anything else hides it.
    for (const auto& [next, kept] : { std::pair { 2, true }, std::pair { 5, true }, std::pair { 12, true },
             std::pair { 28, true }, std::pair { 19, false }, std::pair { 25, false } }) {
        // An earlier row may have hidden the journal and left another state, so both are put back
        // before the next request. CloseOverlays at the end of the row clears away what the state
        // opened.
        Flow()->SetStateDirectly(3);
        journal->SetState(GameForm::WORKING);
        Flow()->SetState(next);
        EXPECT_EQ(journal->GetState() == GameForm::WORKING, kept) << next;
        Flow()->CloseOverlays();
    }

    // A trophy opens the room; a second one while it is up opens it again with the new name.
    Flow()->SetStateDirectly(9);
    // The trophy's name reaches state 22 through the configuration, so it has to be written before
    // each request.
    cConfig::Instance()->SetValue("trophy", "bronze_1");
    Flow()->SetState(22);
    TrophyScreen* room = journal->GetTrophyScreen();
    EXPECT_TRUE(room->IsVisible());
    EXPECT_EQ(Flow()->GetReturnState(), 9);
    cConfig::Instance()->SetValue("trophy", "gold_2");
    Flow()->SetState(22);
    // The second name joins the room's pending list, and the room need not be closed in between.
    EXPECT_EQ(room->GetPending().back(), "gold_2");
    // Suspended under something else and resumed; closing it returns without an entry action.
    Flow()->SetState(23);
    EXPECT_FALSE(room->IsVisible());
    EXPECT_TRUE(Flow()->IsTrophyScreenSuspended());
    Flow()->SetState(24);
    EXPECT_TRUE(room->IsVisible());
    // Hiding the room does not change the state by itself here; the tick lets the flow notice it
    // and go back to the return state, still 9 after two trophies and a suspension.
    room->SetState(GameForm::HIDDEN);
    Tick();
    EXPECT_EQ(Flow()->GetState(), 9);
}

// Both failures are met on entering state 9, and both must end in state 3 with a log line naming
// the cause.
TEST_F(PlayStatesTest, AStageWithoutLevelsOrAMissingLevelFileLeadsBackToTheJournal)
{
    Enter();
    auto& stages = GameLogicConfig::Instance()->m_stages;
    // A copy of a real record with only the file name changed, so the missing file is the one
    // thing that can fail.
    LevelRecord missing = stages[0].levels[0];
    missing.fileName = "no_such_level";
    stages[0].levels.push_back(missing);
    // Adding to the vector may move its records in memory, so the stage is left and chosen again
    // before the new last level is selected.
    Flow()->SelectStage(1);
    Flow()->SelectStage(0);
    Flow()->SelectLevel(static_cast<int>(stages[0].levels.size()) - 1);
    std::string log = playerfiles::CaptureLog([&] { Flow()->SetState(9); });
    EXPECT_EQ(Flow()->GetState(), 3);
    EXPECT_TRUE(playerfiles::Contains(log, "no_such_level")) << log;
    EXPECT_FALSE(Screen()->IsVisible());

    stages[0].levels.clear();
    Flow()->SelectStage(1);
    Flow()->SelectStage(0);
    EXPECT_EQ(Flow()->GetCurrentLevel(), nullptr);
    log = playerfiles::CaptureLog([&] { Flow()->SetState(9); });
    EXPECT_EQ(Flow()->GetState(), 3);
    EXPECT_TRUE(playerfiles::Contains(log, "no current level")) << log;
}

// Stage progress equal to the number of stages is one past the last index. The flow must settle on
// the last stage, size minus one, and leave the entered flag as it was. Enter is not used, because
// it would set that flag.
TEST_F(PlayStatesTest, AllStagesDoneStartsAtTheJournalWithoutComics)
{
    StartGame();
    CurrentProfile->m_stage_progress = static_cast<int>(GameLogicConfig::Instance()->m_stages.size());
    CurrentProfile->m_stage_entered = false;
    m_game->OnStartGame(nullptr);
    EXPECT_EQ(Flow()->GetState(), 3);
    EXPECT_FALSE(CurrentProfile->m_stage_entered);
    EXPECT_EQ(Flow()->GetStageIndex(), static_cast<int>(GameLogicConfig::Instance()->m_stages.size()) - 1);
}

TEST_F(PlayStatesTest, ATimedHintStaysASecondAndClosesOnAFreshClick)
{
    Enter();
    Flow()->SetStateDirectly(9);
    // The position given is far from the expected one on purpose: the form must stand at 150, 120
    // and not at 700, 700. Elements 12 and 13 of the matrix hold the x and y of its translation.
    Flow()->ShowTutorialHint(2, false, Vector3(700.0f, 700.0f, 0.0f));
    EXPECT_EQ(Flow()->GetState(), 28);
    EXPECT_EQ(Flow()->GetReturnState(), 9);
    EXPECT_TRUE(m_profile->m_hints_shown[2]);
    // Kind 2 points at its own place whatever it is given.
    const Matrix4& at = Flow()->GetClickHereForm()->GetWorldMatrix();
    EXPECT_FLOAT_EQ(at.m[12], 150.0f);
    EXPECT_FLOAT_EQ(at.m[13], 120.0f);
    // A second hint keeps the first return state.
    Flow()->ShowTutorialHint(3, false, Vector3());
    EXPECT_EQ(Flow()->GetReturnState(), 9);
    EXPECT_FLOAT_EQ(Flow()->GetClickHereForm()->GetWorldMatrix().m[12], 300.0f);

    // Pressed within the first second and held past it: no fresh press after the second.
    Mouse(true);
    EXPECT_EQ(Flow()->GetState(), 28);
    Ticks(70);
    EXPECT_EQ(Flow()->GetState(), 28);
    // The button has to come up before a new press can count; the click after it is the first one
    // made once the second has passed.
    Mouse(false);
    ClickMouse();
    EXPECT_EQ(Flow()->GetState(), 9);

    // The minigame helps leave the state as it is.
    Flow()->ShowTutorialHint(20, false, Vector3());
    EXPECT_EQ(Flow()->GetState(), 9);
    EXPECT_TRUE(Flow()->IsHintShown());
}

// Winning in 59.5 of 120 seconds is just under half, hence silver. The clock shows whole seconds,
// so 59.5 reads 59.
TEST_F(PlayStatesTest, TheResultsCountTheBonusesAndBookTheLevel)
{
    Enter();
    GamePanel* panel = GamePanel::Instance();
    panel->m_mana = 0.0f;
    panel->m_mana_maximum = 0.0f;
    Win(120.0f, 59.5f);
    // With the reward set to 0 after the win, the purse must equal the panel's coins exactly,
    // while the count of collected coins still rises by one.
    Results()->SetProperty("coins", "0");
    const int collected = m_profile->m_coins_collected;
    const int coinsBefore = panel->m_coins;
    Flow()->SetState(14);
    CompleteScreen* results = Results();
    EXPECT_TRUE(results->IsVisible());
    EXPECT_EQ(results->FindChild("level_time_0")->GetProperty("text"), "00");
    EXPECT_EQ(results->FindChild("level_time_2")->GetProperty("text"), "59");
    EXPECT_EQ(static_cast<int>(results->GetTimeBonus()), 2520);
    // No mana flask: no mana bonus, and no division by its size.
    EXPECT_FLOAT_EQ(results->GetManaBonus(), 0.0f);
    EXPECT_EQ(m_profile->m_coins_collected, collected + 1);
    EXPECT_EQ(m_profile->m_coins, coinsBefore);
    EXPECT_EQ(MedalText(), Localized("silver_bonus"));
    ASSERT_NE(CurrentTopScore->FindLevelRecord(0), nullptr);

    // A click while the time bonus counts shows everything at once.
    ASSERT_TRUE(TickUntil([&] { return results->GetRevealStage() == 2; }, 300));
    ClickMouse();
    EXPECT_EQ(results->GetRevealStage(), 7);
    EXPECT_EQ(results->FindChild("time_bonus")->GetProperty("text"), "2520");
    EXPECT_EQ(results->FindChild("bonus_coins")->GetProperty("text"), "0");
    EXPECT_TRUE(results->FindChild("back_to_game")->IsVisible());
}

TEST_F(PlayStatesTest, TheMedalTextFollowsTheMedalAndWhetherItIsNew)
{
    Enter();
    const struct {
        const char* medal;
        const char* bonus;
        const char* text;
    } cases[] = { { "medal_gold", "true", "gold_bonus" }, { "medal_silver", "false", "no_bonus" },
        { "medal_bronze", "true", "bronze_bonus" }, { "", "true", "no_bonus" } };
    // One win is enough to have a results screen; afterwards each row overwrites the two
    // properties and Show reads them anew.
    Win(300.0f, 250.0f);
    for (const auto& c : cases) {
        Results()->SetProperty("medal", c.medal);
        Results()->SetProperty("bonus", c.bonus);
        Results()->Show();
        EXPECT_EQ(MedalText(), Localized(c.text)) << c.medal;
        // With an empty medal no picture name matches, so all three must be hidden. Making a
        // string of the name compares the letters and not the addresses.
        for (const char* picture : { "medal_bronze", "medal_silver", "medal_gold" })
            EXPECT_EQ(Results()->FindChild(picture)->IsVisible(), std::string(picture) == c.medal) << c.medal;
    }
}

// The grade is the minimum over the best medals: 3, 2, 3 gives 2, and a single level without a
// medal, as in 3, 0, 3, gives 0.
TEST_F(PlayStatesTest, TheLastLevelAwardsTheLowestBestMedalAsTheCompleteTrophy)
{
    Enter();
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    Flow()->SelectStage(static_cast<int>(stages.size()) - 1);
    Flow()->SelectLevel(static_cast<int>(stages.back().levels.size()) - 1);
    ASSERT_TRUE(Flow()->IsLastLevel());
    Win(300.0f, 250.0f);
    for (const auto& [medals, grade] :
        { std::pair { std::vector<int> { 3, 2, 3 }, 2 }, std::pair { std::vector<int> { 3, 0, 3 }, 0 } }) {
        // The win has stored a medal and may have given trophies of its own, so both are reset
        // before Show works out the grade.
        m_profile->m_medals.clear();
        for (std::size_t i = 0; i < medals.size(); ++i)
            m_profile->m_medals[static_cast<int>(i)] = medals[i];
        m_profile->m_trophies.assign(Profile::TrophyCount, 0);
        Results()->Show();
        EXPECT_EQ(m_profile->m_trophies[kCompleteTrophy], grade);
    }
}

} // namespace
