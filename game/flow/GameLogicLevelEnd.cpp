// The stage flow around one level: the shop before it, the won level with its trophies and
// medal, the results, the step to the next level or stage, and the medal's hand-over to the
// journal.

#include "game/flow/GameLogic.h"

#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/screens/CompleteScreen.h"
#include "game/screens/DialogScreen.h"
#include "game/screens/OrvalescaShop.h"
#include "game/screens/StageScreen.h"

#include <algorithm>
#include <cstdio>

using GameFramework::GameForm;

namespace {

std::string FormatFloat(float value)
{
    // "%f" writes six decimals, so 12.5 becomes "12.500000".
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Grade 3, 2 or 1 for the first limit the value stays within; 0 past all three.
int GradeWithin(float value, float gold, float silver, float bronze)
{
    // Limits are inclusive and must rise from gold to bronze, as the first match wins. With 5, 10
    // and 15, a value of 7 gives 2 and a value of 15 gives 1.
    return value <= gold ? 3 : value <= silver ? 2 : value <= bronze ? 1 : 0;
}

} // namespace

void GameLogic::EnterShop()
{
    CloseOverlays();
    if (m_game_screen != nullptr)
        m_game_screen->Hide();
    if (m_shop == nullptr || m_stage_screen == nullptr)
        return;
    m_shop->SetMoveToFront(false);
    m_stage_screen->SetMoveToFront(false);
    m_shop->Show();
    // Granted before HasOffers is asked, so the choice below is made with this level's goods
    // already handed over.
    GrantLevelGoods();
    // With nothing to offer, the shop is put straight into HIDDEN and the stage screen into
    // WORKING, and the flow moves on to 27.
    if (!m_shop->HasOffers()) {
        m_stage_screen->SetMoveToFront(false);
        m_shop->SetState(GameForm::HIDDEN);
        m_stage_screen->SetState(GameForm::WORKING);
        SetState(27);
        return;
    }
    Profile* profile = CurrentProfile;
    // A missing entry reads as false and is added by the lookup. Setting it before the dialogue
    // starts keeps later shop visits from playing it again; 4 is stored as the state to return to.
    if (profile != nullptr && !profile->m_dialogs_shown["dialog_shop"]) {
        profile->m_dialogs_shown["dialog_shop"] = true;
        ShowDialogue("dialog_shop");
        m_return_state = 4;
        m_state = 32;
    }
}

void GameLogic::EnterLevelWon()
{
    Profile* profile = CurrentProfile;
    // Coming back from state 22 must not count the win again, so trophies, medals and the result
    // texts stay as the first pass left them.
    if (m_previous_state == 22 || profile == nullptr || m_current_level == nullptr)
        return;
    GamePanel* panel = GamePanel::Instance();
    const float limit = panel->m_level_time;
    const float used = panel->m_used_time;

    // Counts only if the profile has something in its totem slots and cast no spells. Runs of 3, 6
    // and 9 levels give grades 1, 2 and 3, so a run of 7 earns 2.
    if (!profile->m_slot_totems.empty() && profile->m_spells_cast == 0) {
        const int run = profile->m_levels_without_spells;
        const int grade = run >= 9 ? 3 : run >= 6 ? 2 : run >= 3 ? 1 : 0;
        if (grade > 0)
            panel->AwardTrophy("no_spells", grade);
    }
    // Graded by the time left, so cutting it close scores higher: a limit of 100 with 93 used
    // leaves 7, which is grade 2.
    if (const int luck = GradeWithin(limit - used, 5.0f, 10.0f, 15.0f); luck > 0)
        panel->AwardTrophy("luck", luck);
    // Graded by the time used: for a limit of 240, grades 3, 2 and 1 need at most 15, 20 and 30.
    if (const int fast = GradeWithin(used, limit / 16.0f, limit / 12.0f, limit / 8.0f); fast > 0)
        panel->AwardTrophy("levels", fast);

    // Stage 2, level 3 gives 2003. The key stays unique while a stage has no more than 1000
    // levels; medals, won levels and the "level_id" property share it.
    const int key = GetStageIndex() * 1000 + GetLevelIndex();
    // Read before the new medal is stored; a level without an entry yields 0, no medal.
    const int previousMedal = profile->m_medals[key];
    // The limits come to a third, a half and two thirds of the level time. For 180 they are 60, 90
    // and 120, so finishing in 85 gives 2, silver.
    const float a = limit / 3.0f;
    const float b = limit / 6.0f + a;
    const float c = limit / 6.0f + b;
    const int medal = GradeWithin(used, a, b, c);

    // Each level is listed once, so replays do not raise the number of wins.
    if (std::find(profile->m_won_levels.begin(), profile->m_won_levels.end(), key) == profile->m_won_levels.end())
        profile->m_won_levels.push_back(key);
    const std::size_t wins = profile->m_won_levels.size();
    // Totals of 5, 10 and 15 give grades 1, 2 and 3. Winning an already listed level while the
    // total stands at one of these asks for the same trophy again.
    if (wins == 5 || wins == 10 || wins == 15)
        panel->AwardTrophy("wins", static_cast<int>(wins / 5));

    if (m_complete_screen == nullptr)
        m_complete_screen = new CompleteScreen();
    CompleteScreen* screen = m_complete_screen;
    // Only a better medal than before is stored and brings its own coins: going from silver to
    // gold uses coins[3], while silver after gold uses coins[0]. The "bonus" property later tells
    // UpdateBackToJournal whether there is a new medal to hand over.
    if (previousMedal < medal) {
        profile->m_medals[key] = medal;
        screen->SetProperty("coins", std::to_string(m_current_level->coins[static_cast<std::size_t>(medal)]));
        screen->SetProperty("bonus", "true");
    } else {
        screen->SetProperty("coins", std::to_string(m_current_level->coins[0]));
        screen->SetProperty("bonus", "false");
    }
    // The difference is this level's gain only while the profile still holds the score from before
    // the level.
    screen->SetProperty("score", std::to_string(panel->m_score - profile->m_score));
    screen->SetProperty("user_time", FormatFloat(used));
    screen->SetProperty("level_time", FormatFloat(limit));
    screen->SetProperty("level_id", std::to_string(key));
    static const char* const kMedals[] = { "", "medal_bronze", "medal_silver", "medal_gold" };
    screen->SetProperty("medal", kMedals[medal]);
}

void GameLogic::EnterResults()
{
    CloseOverlays();
    if (m_complete_screen == nullptr)
        return;
    m_complete_screen->Show();
    m_complete_screen->Update();
    // With a trophy screen up or suspended, SetState(23) is followed by a direct return to 14, so
    // the flow carries on in 14.
    if (IsTrophyRoomVisible() || IsTrophyScreenSuspended()) {
        SetState(23);
        m_state = 14;
    }
}

void GameLogic::UpdateResults()
{
    if (m_complete_screen != nullptr && m_complete_screen->IsVisible())
        return;
    // A suspended trophy screen is resumed first, with 10 kept as the state to return to;
    // otherwise the flow goes to 10 at once.
    if (IsTrophyScreenSuspended()) {
        m_return_state = 10;
        m_stage_screen->ResumeTrophyScreen();
        m_state = 24;
        return;
    }
    SetState(10);
}

void GameLogic::EnterLevelResult()
{
    Profile* profile = CurrentProfile;
    if (profile == nullptr || m_current_stage == nullptr || m_current_level == nullptr)
        return;
    profile->m_replaying = m_replay;
    m_pending_stage_animation.clear();
    if (m_stage_screen != nullptr) {
        // Hold-back applies only while the cards are updated and is lifted straight after.
        m_stage_screen->SetHoldBack(GetStageIndex() == 0 && profile->m_stage_progress == profile->m_stage);
        m_stage_screen->UpdateStageCards();
        m_stage_screen->SetHoldBack(false);
    }
    GamePanel::Instance()->Hide();
    if (m_game_screen != nullptr)
        m_game_screen->SetPhase(5);

    // Both indices are taken before m_current_level and m_current_stage move on, because the
    // branches below work from the finished level. The pointer comparisons rely on the config
    // tables staying unchanged after loading.
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    const int levelIndex = GetLevelIndex();
    const int stageIndex = GetStageIndex();
    if (m_current_level != &m_current_stage->levels.back()) {
        // Progress moves only when the furthest level is won for real: with progress 3, winning
        // level 3 makes it 4, while winning level 1 leaves it at 3.
        if (!m_replay && levelIndex >= profile->m_level_progress)
            ++profile->m_level_progress;
        m_current_level = &m_current_stage->levels[static_cast<std::size_t>(levelIndex + 1)];
        m_return_state = 5;
        SetState(13);
    } else if (m_current_stage == &stages.back()) {
        m_return_state = 20;
        SetState(13);
    } else if (!m_replay) {
        // Named after the stage just finished, not the next one. It is only stored here;
        // UpdateLevelDialogue plays it when the new stage opens.
        m_pending_stage_animation = "stage_" + std::to_string(stageIndex) + "_play";
        m_current_stage = &stages[static_cast<std::size_t>(stageIndex + 1)];
        ++profile->m_stage;
        // A stage reached for the first time resets the level progress and returns to 2; one
        // reached before returns to 5. Moving from stage 2 to 3 with progress 2 is a first time
        // and raises progress to 3.
        if (profile->m_stage > profile->m_stage_progress) {
            ++profile->m_stage_progress;
            profile->m_stage_entered = false;
            profile->m_level_progress = 0;
            m_return_state = 2;
        } else {
            m_return_state = 5;
        }
        SetState(13);
        SelectLevel(0);
        if (m_stage_screen != nullptr)
            m_stage_screen->SetHoldBack(GetLevelIndex() == 0 && profile->m_stage_progress == profile->m_stage);
    } else {
        // A replay moves to the next stage without touching progress, and its animation is named
        // after the furthest stage and played at once.
        m_current_stage = &stages[static_cast<std::size_t>(stageIndex + 1)];
        ++profile->m_stage;
        m_pending_stage_animation = "stage_" + std::to_string(profile->m_stage_progress);
        m_return_state = 5;
        if (m_stage_screen != nullptr) {
            m_stage_screen->PlayAnimation(m_pending_stage_animation);
            m_stage_screen->SetHoldBack(false);
        }
        SetState(13);
        SelectLevel(0);
    }
}

void GameLogic::EnterBackToJournal()
{
    PlayShopMusic();
    SetFade(true);
}

void GameLogic::UpdateBackToJournal()
{
    // Waits until the fade form has finished appearing, so the screens are swapped behind it and
    // not in view.
    if (m_fade_form == nullptr || m_fade_form->GetState() != GameForm::WORKING)
        return;
    if (m_game_screen != nullptr) {
        m_game_screen->Hide();
        m_game_screen->SetState(GameForm::HIDDEN);
    }
    if (m_stage_screen != nullptr) {
        // "*" stays in place unless a better medal was won. Emptying "medal" and "bonus" after the
        // hand-over makes sure the same medal is not granted again on a later return.
        m_stage_screen->SetProperty("medal_grant", "*");
        if (m_complete_screen != nullptr && m_complete_screen->GetProperty("bonus") == "true") {
            m_stage_screen->SetProperty("medal_grant", m_complete_screen->GetProperty("medal"));
            m_complete_screen->SetProperty("medal", "");
            m_complete_screen->SetProperty("bonus", "");
        }
        m_stage_screen->Show();
    }
    SetFade(false);
    SetState(17);
}
