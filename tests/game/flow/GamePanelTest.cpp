/*
 * Plays the panel beside the board through whole levels in small pieces: time and medal, score and
 * trophies, mana and totems, coins, keys, popups and the menu. Start builds a board from a text
 * description and hands the level to the panel, after which a test calls the panel directly and
 * steps its updates or its flying items by hand. Rewards are recorded in the test's own profile,
 * and requests for a new game state end in a stand-alone flow that merely remembers them. Several
 * amounts change only when a flying item lands, so the flights must be stepped before those are
 * checked.
 */
#include "game/flow/GamePanel.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cConfig.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIStatic.h"
#include "engine/render/RenderObject.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipState.h"
#include "game/board/Path.h"
#include "game/board/Selector.h"
#include "game/flow/FlyBonus.h"
#include "game/flow/GameItems.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"
#include "tools/LevelDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Indexes into the profile's m_trophies, where 0 means none and 1 to 3 rise to gold. The number
// also ends the trophy's name: index 3 at grade 2 is "silver_3".
constexpr int kScoresTrophy = 3;
constexpr int kCoinsTrophy = 7;
constexpr int kManaTrophy = 9;

// Keeps the state the panel asks for, without the stage flow's own actions on it (which, with
// no trophy room up, would take 23 straight back).
class RequestedStates final : public GameLogic
{
public:
    void SetState(int state) override { m_state = state; }
};

class GamePanelTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // CurrentProfile is a global that now points into this fixture. TearDown clears it, or it
        // would dangle once the test object is destroyed.
        CurrentProfile = &m_profile;
        m_panel = GamePanel::Instance();
        // Puts the recording flow in place, so that m_flow.GetState() tells which state the panel
        // asked for last.
        m_panel->m_stage_flow = &m_flow;
    }

    void TearDown() override
    {
        CurrentProfile = nullptr;
        BoardFixture::TearDown();
    }

    // The board's keys are taken off unless `keys` is set.
    void Start(float time, float mana, const std::string& board = "board grid 6 3\nat 0 0 k\n", bool keys = false)
    {
        LevelRecord level;
        level.time = time;
        level.mana = mana;
        LevelData data;
        std::string error;
        // A fatal failure in a helper returns from the helper alone, so the test goes on without a
        // level after a bad description.
        ASSERT_TRUE(BuildLevelFromDescription(board, data, error)) << error;
        if (!keys)
            for (auto& cell : data.cells)
                cell.key = 0;
        // The board has to stand before StartLevel, which counts the keys lying on it: the record
        // passed along carries no key count.
        BuildLevel(data, level);
        m_panel->StartLevel(level);
    }

    std::string MedalAnimation() const
    {
        GUIWindow* medal = m_panel->GetPanelForm()->FindChild("medal");
        // A missing medal or model gives an empty name, so the comparison fails with a message
        // instead of a crash.
        return medal && medal->GetVisual().GetModel() ? medal->GetVisual().GetModel()->m_animation.m_current_name : "";
    }

    std::string Text(const std::string& child) const
    {
        // The cast gives null both for a missing child and for one that is no GUIStatic, and the
        // text then reads as empty.
        auto* text = dynamic_cast<GUIStatic*>(m_panel->GetPanelForm()->FindChild(child));
        return text ? ToUtf8(text->GetText()) : "";
    }

    // Frames of the flights until none is left.
    void FlyAll(float dt = 0.02f)
    {
        // The limit of 2000 frames, 40 seconds at the default step, turns a flight that never ends
        // into a failed check instead of a hang.
        for (int frame = 0; frame < 2000 && !m_panel->GetItems()->GetItems().empty(); ++frame)
            m_panel->GetItems()->Step(dt);
        EXPECT_TRUE(m_panel->GetItems()->GetItems().empty());
    }

    Profile m_profile;
    RequestedStates m_flow;
    GamePanel* m_panel { nullptr };
};

TEST_F(GamePanelTest, StartCountsKeysTimeAndManaFromTheLevelAndTheProfile)
{
    // Set before Start, which carries the profile's score and coins over into the panel.
    m_profile.m_score = 1234;
    m_profile.m_coins = 56;
    Start(90.0f, 300.0f);
    // No key layer: the level cannot be won by keys.
    EXPECT_EQ(m_panel->m_key_total, 100);
    // Bonus level 0 reads a factor of 0, which changes nothing.
    EXPECT_FLOAT_EQ(m_panel->m_level_time, 90.0f);
    EXPECT_FLOAT_EQ(m_panel->m_mana_maximum, 300.0f);
    EXPECT_EQ(m_panel->m_score, 1234);
    EXPECT_EQ(Text("score"), "1234");
    EXPECT_EQ(Text("coins_number"), "56");
    EXPECT_EQ(m_panel->GetPanelForm()->FindChild("keys_right")->GetProperty("text"), "100");
    EXPECT_FALSE(m_panel->m_time_up);

    Start(30.0f, 10.0f, "board grid 3 2\nat 0 0 k\nat 1 0 k\n", true);
    // Both cells marked k count, as the keys are left on this time.
    EXPECT_EQ(m_panel->m_key_total, 2);
}

TEST_F(GamePanelTest, ALevelOfNoTimeIsUpAtItsFirstFrame)
{
    Start(0.0f, 10.0f);
    // No time is needed to pass: any first frame finds the limit of 0 reached.
    m_panel->Update(0.01f);
    EXPECT_TRUE(m_panel->m_time_up);
}

TEST_F(GamePanelTest, MedalMarksAdvanceOneStagePerFrameOnStrictThresholds)
{
    // With three seconds the marks lie at 1, 1.5 and 2 seconds. The first frame ends at 0.6 / 3 =
    // 0.2 of the time, before the first of them.
    Start(3.0f, 10.0f);
    m_panel->Update(0.6f);
    EXPECT_EQ(m_panel->GetMedalStage(), 0);
    EXPECT_EQ(MedalAnimation(), "gold");
    // f = 0.2 to 0.6 in one frame: gold ends and silver starts, bronze only in the next frame.
    m_panel->Update(1.2f);
    EXPECT_EQ(m_panel->GetMedalStage(), 1);
    EXPECT_EQ(MedalAnimation(), "silver");
    // A frame of no length is enough for the next stage, as the time already stands past the mark
    // at one half.
    m_panel->Update(0.0f);
    EXPECT_EQ(m_panel->GetMedalStage(), 2);
    EXPECT_EQ(MedalAnimation(), "bronze");

    // Exactly a third, a half and two thirds are not past their marks.
    Start(3.0f, 10.0f);
    const struct {
        float dt;
        int stage;
    } frames[]
        = { { 0.0f, 0 }, { 1.0f, 0 }, { 0.0f, 0 }, { 0.5f, 1 }, { 0.0f, 1 }, { 0.5f, 2 }, { 0.0f, 2 }, { 0.01f, 3 } };
    for (const auto& frame : frames) {
        m_panel->Update(frame.dt);
        EXPECT_EQ(m_panel->GetMedalStage(), frame.stage) << "at " << m_panel->m_used_time;
    }
    EXPECT_FALSE(m_panel->m_time_up);
    m_panel->Update(5.0f);
    EXPECT_EQ(m_panel->GetMedalStage(), 4);
    EXPECT_TRUE(m_panel->m_time_up);
    // The used time stops at the level's length: 2.01 + 5 is cut to 3.
    EXPECT_FLOAT_EQ(m_panel->m_used_time, 3.0f);
}

TEST_F(GamePanelTest, ScoreThresholdsOfferOneGradeAndTrophiesOnlyRise)
{
    Start(60.0f, 10.0f);
    // Below 500,000 there is no grade. The next call brings the total to 1,100,000 and the last
    // one to 2,000,000.
    m_panel->AddScore(400000, Vector3());
    EXPECT_EQ(m_profile.m_trophies[kScoresTrophy], 0);
    // Past 500,000 and 1,000,000 in one call: only the higher offer.
    m_panel->AddScore(700000, Vector3());
    EXPECT_EQ(m_profile.m_trophies[kScoresTrophy], 2);
    EXPECT_EQ(cConfig::Instance()->GetValue("trophy"), "silver_3");
    EXPECT_EQ(m_flow.GetState(), 22);
    EXPECT_EQ(Text("score"), "1100000");

    // Any state other than the one asked for would do: it is set so that an unwanted request would
    // show. A lower grade than the one held must change neither the trophy nor the state.
    m_flow.SetState(9);
    m_panel->AwardTrophy("scores", 1);
    EXPECT_EQ(m_profile.m_trophies[kScoresTrophy], 2);
    EXPECT_EQ(m_flow.GetState(), 9);
    m_panel->AddScore(900000, Vector3());
    EXPECT_EQ(m_profile.m_trophies[kScoresTrophy], 3);
    EXPECT_EQ(cConfig::Instance()->GetValue("trophy"), "gold_3");
    // Without a stage flow nothing is asked of it.
    m_panel->m_stage_flow = nullptr;
    m_panel->AwardTrophy("combo", 1);
    // The combo trophy is index 2. It is recorded even when there is no flow to tell.
    EXPECT_EQ(m_profile.m_trophies[2], 1);
}

TEST_F(GamePanelTest, ManaPaysOnceForEveryFillFromBelow)
{
    Start(60.0f, 100.0f);
    m_panel->AddMana(0, Vector3(), 60.0f);
    EXPECT_EQ(m_panel->m_mana_fills, 0);
    // 60 + 60 is cut to the maximum of 100, and reaching it from below is what pays the 1500.
    m_panel->AddMana(0, Vector3(), 60.0f);
    EXPECT_FLOAT_EQ(m_panel->m_mana, 100.0f);
    EXPECT_EQ(m_panel->m_mana_fills, 1);
    EXPECT_EQ(m_panel->m_score, 1500);
    EXPECT_EQ(m_panel->GetPanelForm()->FindChild("mana_bonus_score")->GetProperty("text"), "+1500");
    // Already full: no bonus.
    m_panel->AddMana(0, Vector3(), 10.0f);
    EXPECT_EQ(m_panel->m_mana_fills, 1);
    EXPECT_EQ(m_panel->m_score, 1500);
    // The bonus is shown in its own window on the panel and not as a score popup.
    EXPECT_TRUE(m_panel->GetScorePopups().empty());

    for (int fill = 2; fill <= 4; ++fill) {
        // The flask must be drained first, because adding to a full one counts as no fill. The
        // first fill came above, so the second earns grade 1, the third 2 and the fourth 3.
        m_panel->DrainMana(100.0f);
        m_panel->AddMana(0, Vector3(), 100.0f);
        EXPECT_EQ(m_profile.m_trophies[kManaTrophy], fill - 1) << "fill " << fill;
    }
}

TEST_F(GamePanelTest, AFlaskOfNoManaStaysEmpty)
{
    Start(60.0f, 0.0f);
    // The maximum is 0, so the mana equals it from the start. That must not pass for a fill, or
    // every call would pay.
    m_panel->AddMana(0, Vector3(), 5.0f);
    EXPECT_FLOAT_EQ(m_panel->m_mana, 0.0f);
    EXPECT_EQ(m_panel->m_mana_fills, 0);
    EXPECT_EQ(m_panel->m_score, 0);
    EXPECT_EQ(m_panel->DrainMana(0.0f), 0.0f);
}

TEST_F(GamePanelTest, StepAnimationTowardMovesTwelveFramesASecond)
{
    AnimationController controller(16, 0);
    // One second at 12 frames a second gives a length of 12 frames, and the function returns the
    // position as a share of that length.
    controller.AddAnimation("main", AnimationRange { 1.0f, false, 0, 12 });
    controller.SetAnimation("main");
    controller.m_speed = 12.0f;
    controller.m_duration = 1.0f;
    // Half a second allows 6 frames toward frame 12: 6 / 12 = 0.5.
    EXPECT_FLOAT_EQ(StepAnimationToward(controller, 0.5f, 12.0f), 0.5f);
    // A whole second would allow 12 frames, but the movement stops at its target: 3 / 12 = 0.25.
    EXPECT_FLOAT_EQ(StepAnimationToward(controller, 1.0f, 3.0f), 0.25f);
    // A target before the start is held at frame 0.
    EXPECT_FLOAT_EQ(StepAnimationToward(controller, 1.0f, -5.0f), 0.0f);
    // No length: at its start rather than NaN.
    controller.m_speed = 0.0f;
    controller.m_position = 4.0f;
    EXPECT_EQ(StepAnimationToward(controller, 0.0f, 4.0f), 0.0f);
}

TEST_F(GamePanelTest, CoinsCountTowardTheTrophyAndLandOneByOne)
{
    Start(60.0f, 10.0f);
    m_panel->Show();
    m_profile.m_coins_collected = 400;
    // The coins count toward the trophy at once, 400 + 1200 = 1600, although this call launches
    // none and the panel's own count stays at 0.
    m_panel->AddCoins(-1000.0f, 0.0f, 1200, 0.0f, false);
    EXPECT_EQ(m_profile.m_trophies[kCoinsTrophy], 1);
    EXPECT_EQ(m_profile.m_coins_collected, 1600);
    EXPECT_TRUE(m_panel->GetItems()->GetItems().empty());
    EXPECT_EQ(m_panel->m_coins, 0);

    m_panel->AddCoins(300.0f, 300.0f, 3, 0.5f, true);
    const auto& items = m_panel->GetItems()->GetItems();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->m_kind, GameItems::KIND_COIN);
        // The coins leave one after another, after 0.5, 0.55 and 0.6 seconds.
        EXPECT_FLOAT_EQ(items[i]->m_delay, 0.5f + 0.05f * static_cast<float>(i));
    }
    // A waiting coin stands at its start.
    m_panel->GetItems()->Step(0.1f);
    EXPECT_FLOAT_EQ(items[0]->m_path->GetCurrentPoint().x, 300.0f);
    EXPECT_EQ(m_panel->m_coins, 0);
    FlyAll();
    // The count rises when coins land, which is why it was still 0 before the flights were run.
    EXPECT_EQ(m_panel->m_coins, 3);
    EXPECT_EQ(Text("coins_number"), "3");
}

TEST_F(GamePanelTest, OnlyTheGlowingKeyCountsAndTheLastOneWins)
{
    // One key on the board makes the single arrival below enough to reach the goal.
    Start(60.0f, 10.0f, "board grid 3 2\nat 0 0 k\n", true);
    ASSERT_EQ(m_panel->m_key_total, 1);
    m_panel->CollectKey(2, 100.0f, 200.0f);
    const auto& items = m_panel->GetItems()->GetItems();
    // One collected key launches three items, and just the middle one is of the kind that counts
    // on arrival.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->m_kind, GameItems::KIND_NONE);
    EXPECT_EQ(items[1]->m_kind, GameItems::KIND_KEY);
    EXPECT_EQ(items[2]->m_kind, GameItems::KIND_NONE);
    ASSERT_NE(items[1]->m_model, nullptr);
    // The model carries the 2 passed to CollectKey.
    EXPECT_FLOAT_EQ(items[1]->m_model->GetShaderInstance().GetPosition(0), 2.0f);
    FlyAll();
    // All three items have landed, yet the count is 1.
    EXPECT_EQ(m_panel->m_keys_collected, 1);
    EXPECT_TRUE(m_panel->m_goal_reached);
    EXPECT_EQ(m_panel->GetPanelForm()->FindChild("keys_left")->GetProperty("text"), "1");
}

TEST_F(GamePanelTest, AnArrivalIsToldOnceWhileTheEffectFades)
{
    Start(60.0f, 10.0f);
    GameItems* items = m_panel->GetItems();
    auto path = std::make_unique<Path>();
    // Ten units are short enough for the first step to finish the path.
    path->AddLine(Vector3(0.0f, 0.0f, 0.0f), Vector3(10.0f, 0.0f, 0.0f));
    items->AddParticleItem(GameItems::KIND_KEY, std::move(path), nullptr, 12, 1000.0f);
    ASSERT_EQ(items->GetItems().size(), 1u);
    // Without an effect nothing would be left to fade after the arrival, and the test would prove
    // nothing.
    ASSERT_NE(items->GetItems()[0]->m_effect, nullptr);
    items->Step(0.02f);
    EXPECT_EQ(m_panel->m_keys_collected, 1);
    // The item may still be listed while its effect fades, so further steps must not report the
    // same key again.
    for (int frame = 0; frame < 5 && !items->GetItems().empty(); ++frame)
        items->Step(0.02f);
    EXPECT_EQ(m_panel->m_keys_collected, 1);
    FlyAll();
    EXPECT_EQ(m_panel->m_keys_collected, 1);
}

TEST_F(GamePanelTest, ScorePopupsMergeWhileNotRising)
{
    Start(60.0f, 10.0f);
    m_panel->AddScore(10, Vector3(200.0f, 300.0f, 0.0f));
    // This is 99 from the first point, just near enough to join it: 10 + 10 = 20 in one popup.
    m_panel->AddScore(10, Vector3(299.0f, 300.0f, 0.0f));
    ASSERT_EQ(m_panel->GetScorePopups().size(), 1u);
    EXPECT_EQ(m_panel->GetScorePopups()[0]->GetValue(), 20);
    // The area now spans 200 to 299: 100 past its sphere is too far.
    const float radius = 99.0f / 2.0f;
    // The centre is 249.5 and the radius 49.5, so this point lies at 399, exactly 100 outside. The
    // limit itself no longer merges.
    m_panel->AddScore(5, Vector3(249.5f + radius + 100.0f, 300.0f, 0.0f));
    ASSERT_EQ(m_panel->GetScorePopups().size(), 2u);

    FlyBonus& first = *m_panel->GetScorePopups()[0];
    const float lightning = GameLogicConfig::Instance()->m_lightning_time;
    // One hundredth past the lightning time moves the popup on to fading in, where it still takes
    // more score: 20 + 7 = 27.
    first.Update(lightning + 0.01f);
    ASSERT_EQ(first.GetState(), FlyBonus::FADING_IN);
    m_panel->AddScore(7, Vector3(250.0f, 300.0f, 0.0f));
    EXPECT_EQ(first.GetValue(), 27);
    EXPECT_EQ(ToUtf8(first.GetCaption()->GetText()), "+27");
    first.Update(0.41f);
    ASSERT_EQ(first.GetState(), FlyBonus::RISING);
    // Once the popup rises its value is fixed. The second popup at 399 is 149 away and cannot take
    // the score either, so a third one appears.
    m_panel->AddScore(7, Vector3(250.0f, 300.0f, 0.0f));
    EXPECT_EQ(first.GetValue(), 27);
    EXPECT_EQ(m_panel->GetScorePopups().size(), 3u);
    // A popup lives the lightning time and 1.6 s more.
    for (int frame = 0; frame < 400; ++frame)
        m_panel->Update(0.01f);
    EXPECT_TRUE(m_panel->GetScorePopups().empty());
}

TEST_F(GamePanelTest, EmptySlotsPayTheirCoinsAsTheManaReachesThem)
{
    // Together with the counts below this fits a payment of (level - 1) times (slot index + 1): 1
    // x 2, 1 x 3 and then 3 x 5.
    m_profile.m_bonuses[0].level = 2;
    Start(60.0f, 100.0f);
    m_panel->Show();
    ASSERT_NE(m_panel->GetTotemCoin(2), nullptr);
    EXPECT_TRUE(m_panel->GetTotemCoin(2)->IsVisible());
    const auto& items = m_panel->GetItems()->GetItems();
    // Slot index 2 at three fifths of the flask: 3 coins at level 2.
    m_panel->AddMana(0, Vector3(), 40.0f);
    m_panel->RefreshTotems();
    EXPECT_EQ(m_panel->m_ready_totems, 2);
    EXPECT_EQ(items.size(), 2u);
    // Removes the coins in flight, so the next count shows just the new payment.
    m_panel->GetItems()->Clear();
    m_panel->AddMana(0, Vector3(), 20.0f);
    m_panel->RefreshTotems();
    EXPECT_EQ(items.size(), 3u);
    EXPECT_FALSE(m_panel->GetTotemCoin(2)->IsVisible());
    EXPECT_TRUE(m_panel->GetTotemCoin(3)->IsVisible());
    // A refresh without new mana pays nothing more.
    m_panel->RefreshTotems();
    EXPECT_EQ(items.size(), 3u);

    // A jump from 0 to all five slots pays only the last one, at level 4: 3 x 5.
    m_profile.m_bonuses[0].level = 4;
    Start(60.0f, 100.0f);
    m_panel->Show();
    m_panel->AddMana(0, Vector3(), 100.0f);
    m_panel->RefreshTotems();
    EXPECT_EQ(m_panel->m_ready_totems, 5);
    // Fifteen and not eighteen, so the coins still flying from the earlier level were dropped by
    // the new start.
    EXPECT_EQ(items.size(), 15u);
}

TEST_F(GamePanelTest, PlacedTotemsLightUpAndACastEmptiesTheFlaskOnlyWhenChosen)
{
    // The place in this list is not the slot: totem 1 comes second but stands in slot 2.
    m_profile.m_slot_totems = { 2, 1 };
    m_profile.m_totems[1].level = 3;
    // With all hints marked as shown, the totem becoming ready does not start its lesson in the
    // middle of this test.
    m_profile.m_hints_shown.assign(Profile::HintCount, true);
    Start(60.0f, 100.0f);
    m_panel->Show();
    // Totem 2 stands in slot 0, totem 1 in slot 2 with its second level mark.
    EXPECT_TRUE(m_panel->GetInactiveIcon(0)->IsVisible());
    EXPECT_TRUE(m_panel->GetInactiveIcon(2)->IsVisible());
    EXPECT_FALSE(m_panel->GetInactiveIcon(1)->IsVisible());
    EXPECT_TRUE(m_panel->GetPanelForm()->FindChild("level_2_2")->IsVisible());
    EXPECT_TRUE(m_panel->m_totem_shown);

    // 30 of 100 is past the 20 that slot 0 needs but short of the 60 for slot 2, so one icon
    // lights up with one particle effect.
    m_panel->AddMana(0, Vector3(), 30.0f);
    m_panel->RefreshTotems();
    EXPECT_TRUE(m_panel->GetTotemIcon(0)->IsVisible());
    EXPECT_FALSE(m_panel->GetTotemIcon(2)->IsVisible());
    EXPECT_EQ(m_panel->GetTotemParticleCount(), 1u);

    // A cast without a chosen totem leaves the mana.
    m_panel->UncheckTotems();
    EXPECT_FLOAT_EQ(m_panel->m_mana, 30.0f);
    GUIWindow* icon = m_panel->GetTotemIcon(0);
    // Sets the property as a click on the icon would, since the handler is called directly here.
    icon->SetProperty("checked", "true");
    m_panel->OnTotemChecked(icon);
    EXPECT_EQ(m_panel->m_selected_totem, 2);
    // Cancelled with the right button: the choice goes.
    m_panel->ReleasePendingTotem();
    EXPECT_EQ(m_panel->m_selected_totem, -1);
    icon->SetProperty("checked", "true");
    m_panel->OnTotemChecked(icon);
    // The same call that left the mana alone above now empties the flask, because a totem is
    // chosen.
    m_panel->UncheckTotems();
    EXPECT_FLOAT_EQ(m_panel->m_mana, 0.0f);
    EXPECT_EQ(m_panel->m_selected_totem, -1);
    EXPECT_EQ(icon->GetProperty("checked"), "false");
    m_panel->RefreshTotems();
    EXPECT_FALSE(icon->IsVisible());
}

TEST_F(GamePanelTest, TheFirstReadyTotemStartsTheLessonOnce)
{
    m_profile.m_slot_totems = { 3 };
    Start(60.0f, 100.0f);
    m_panel->Show();
    // A known state, so that the 30 below has to come from the refresh.
    m_flow.SetState(9);
    // Totem 3 stands in slot 1, which is ready at 40 of 100.
    m_panel->AddMana(0, Vector3(), 40.0f);
    m_panel->RefreshTotems();
    EXPECT_EQ(m_flow.GetState(), 30);
    // The board takes no input during the lesson until the totem is checked, which gives it back
    // below.
    EXPECT_FALSE(Selector::Instance()->m_input_enabled);
    GUIWindow* icon = m_panel->GetTotemIcon(1);
    icon->SetProperty("checked", "true");
    m_panel->OnTotemChecked(icon);
    EXPECT_TRUE(Selector::Instance()->m_input_enabled);
    EXPECT_EQ(m_panel->m_selected_totem, 3);
    m_panel->EndTotemTutorial();
    EXPECT_EQ(Selector::Instance()->m_forced_cell, nullptr);
}

TEST_F(GamePanelTest, CombosShowTheirPopupAndOfferTheComboTrophy)
{
    Start(60.0f, 10.0f);
    const struct {
        int length;
        int popup;
        int grade;
        // The score is 200 for each chip of the length, so 15 gives 3000. Lengths 8 and 15 share
        // the last popup, and 8 keeps the grade that 6 had earned.
        const char* score;
    } cases[] = { { 4, 0, 0, "+800" }, { 6, 1, 1, "+1200" }, { 8, 2, 1, "+1600" }, { 15, 2, 3, "+3000" } };
    for (const auto& c : cases) {
        // Set anew in each pass, so a 23 can only come from this combo.
        m_flow.SetState(9);
        m_panel->ShowCombo(c.length);
        GameFramework::GameForm* popup = m_panel->GetComboPopup(c.popup);
        EXPECT_EQ(m_panel->GetCurrentComboPopup(), popup) << c.length;
        EXPECT_NE(popup->GetState(), GameFramework::GameForm::HIDDEN) << c.length;
        EXPECT_EQ(popup->FindChild("combo_score")->GetProperty("text"), c.score);
        const std::string text = ToUtf8(dynamic_cast<GUIStatic*>(popup->FindChild("combo"))->GetText());
        // Compares just the end of the caption, as many characters as the length has digits, so
        // the words before the number are left open.
        EXPECT_EQ(text.substr(text.size() - std::to_string(c.length).size()), std::to_string(c.length));
        EXPECT_EQ(m_profile.m_trophies[2], c.grade) << c.length;
        // Every offer from 5 on holds the trophy room back while the popup shows, a grade already
        // held (8) too.
        EXPECT_EQ(m_flow.GetState(), c.length >= 5 ? 23 : 9) << c.length;
    }
    // The held-back room goes on once the popup is hidden.
    m_flow.SetState(23);
    m_panel->GetCurrentComboPopup()->SetState(GameFramework::GameForm::HIDDEN);
    // The panel notices the hidden popup in its update and moves the waiting state from 23 to 24.
    m_panel->Update(0.01f);
    EXPECT_EQ(m_flow.GetState(), 24);
}

TEST_F(GamePanelTest, TheInGameMenuOpensClosesAndLeaves)
{
    Start(60.0f, 10.0f);
    m_panel->Show();
    EXPECT_FALSE(m_panel->IsMenuOpen());
    m_panel->OnMenuButton(nullptr);
    EXPECT_TRUE(m_panel->IsMenuOpen());
    m_panel->OnBackToGame(nullptr);
    // Closing takes some updates of the menu form, so it is stepped before being asked again.
    for (int frame = 0; frame < 5; ++frame)
        m_panel->GetMenu()->Update();
    EXPECT_FALSE(m_panel->IsMenuOpen());

    m_panel->OnMenuButton(nullptr);
    // A combo of 4 offers no trophy, so the state is left alone and the 7 below comes from
    // leaving. The popup is there to show that leaving sends it away.
    m_panel->ShowCombo(4);
    m_panel->OnExitToMenu(nullptr);
    for (int frame = 0; frame < 5; ++frame)
        m_panel->GetMenu()->Update();
    EXPECT_FALSE(m_panel->IsMenuOpen());
    EXPECT_EQ(m_panel->GetCurrentComboPopup()->GetState(), GameFramework::GameForm::DISAPPEARING);
    EXPECT_EQ(m_flow.GetState(), 7);
    // First among its siblings, the menu is drawn before them and so lies underneath.
    EXPECT_EQ(m_panel->GetMenu()->GetParent()->GetChildren().front(), m_panel->GetMenu());

    GUIWindow* box = m_panel->GetMenu()->FindChild("full_screen");
    ASSERT_NE(box, nullptr);
    // The handler takes the new setting from the box, so the property is set before the call.
    box->SetProperty("checked", "false");
    m_panel->OnFullScreen(box);
    EXPECT_EQ(cConfig::Instance()->GetValue("video_fullscreen"), "false");
}

TEST_F(GamePanelTest, AMissingChildIsLoggedOnceAndItsUsesSkipped)
{
    Start(60.0f, 100.0f);
    // Deleting the window takes it out of the form, so the panel's next search for it finds
    // nothing.
    delete m_panel->GetPanelForm()->FindChild("mana_bonus_score");
    const std::string log = CaptureLog([&] {
        for (int fill = 0; fill < 3; ++fill) {
            m_panel->DrainMana(100.0f);
            m_panel->AddMana(0, Vector3(), 100.0f);
        }
    });
    // Three fills would each write to the missing window, but its name is logged once. The rest of
    // the bonus goes on: 3 x 1500 = 4500.
    EXPECT_EQ(CountOf(log, "mana_bonus_score"), 1u) << log;
    EXPECT_EQ(m_panel->m_mana_fills, 3);
    EXPECT_EQ(m_panel->m_score, 4500);
}

} // namespace
