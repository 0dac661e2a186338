#include "game/screens/StageScreen.h"

#include "engine/core/cConfig.h"
#include "engine/core/cDelegate.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/TrophyScreen.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kStageNames[StageScreen::kStageCount] = { "plane", "damba", "tree", "gate", "temple", "center" };
constexpr std::size_t kClockBonus = 1;
using NoBoolGetter = cSharedPtr<cDelegate<bool&>>;

// The window at the index, or null past either end of the list.
GUIWindow* At(const std::vector<GUIWindow*>& windows, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < windows.size() ? windows[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

int IndexOf(const std::vector<GUIWindow*>& windows, const GUIWindow* window)
{
    const auto found = std::find(windows.begin(), windows.end(), window);
    return found != windows.end() ? static_cast<int>(found - windows.begin()) : -1;
}

void SetShown(GUIWindow* window, bool shown)
{
    if (window != nullptr)
        window->SetVisible(shown);
}

void SetAllShown(const std::vector<GUIWindow*>& windows, bool shown)
{
    for (GUIWindow* window : windows)
        window->SetVisible(shown);
}

std::string Format(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

std::string TwoDigits(int value)
{
    std::string text = Format(value);
    return text.size() == 1 ? "0" + text : text;
}

// Minutes, ":" and seconds of the time, truncated to whole seconds.
void SetTimeRow(const std::vector<GUIWindow*>& row, float seconds)
{
    const int whole = static_cast<int>(seconds);
    const std::string parts[3] = { TwoDigits(whole / 60), ":", TwoDigits(whole % 60) };
    for (int i = 0; i < 3; ++i) {
        if (GUIWindow* window = At(row, i))
            window->SetProperty("text", parts[i]);
    }
}

// A factor of 0 (the first upgrade levels) leaves the time as it is.
float ClockFactor(const Profile& profile)
{
    const std::vector<float>& factors = GameLogicConfig::Instance()->m_time_factors;
    if (kClockBonus >= profile.m_bonuses.size())
        return 1.0f;
    const int level = profile.m_bonuses[kClockBonus].level;
    if (level < 0 || static_cast<std::size_t>(level) >= factors.size())
        return 1.0f;
    const float factor = factors[static_cast<std::size_t>(level)];
    return factor == 0.0f ? 1.0f : factor;
}

int StageCountOfConfig()
{
    return static_cast<int>(GameLogicConfig::Instance()->m_stages.size());
}

} // namespace

StageScreen::StageScreen(GameLogic* owner)
    : GameFadedWindow("StageScreen", nullptr)
    , m_owner(owner)
    , m_page_sound("audio\\game\\journal_page")
    , m_medal_sound("audio\\game\\medal_stage_screen")
{
    SetLayout("gui\\stage_screen\\stage_screen");
    SetAnimationLoop("working", true);
    SetAnimationLoop("shake", true);
    PlayAnimation("shake");
    for (GUIWindow* child : GetChildren()) {
        if (child->GetProperty("level_pic") == "true")
            m_level_pictures[child->GetName()] = child;
    }
    m_journal_text = FindChild("journal_text");
    CollectNumberedChildren("bronze", m_bronze, 0);
    CollectNumberedChildren("silver", m_silver, 0);
    CollectNumberedChildren("gold", m_gold, 0);
    CollectNumberedChildren("medal_stage_spirit_text", m_medal_counts[0], 1);
    CollectNumberedChildren("medal_stage_bronze_text", m_medal_counts[1], 1);
    CollectNumberedChildren("medal_stage_silver_text", m_medal_counts[2], 1);
    CollectNumberedChildren("medal_stage_gold_text", m_medal_counts[3], 1);
    CollectNumberedChildren("corner_bronze", m_corner_bronze, 0);
    CollectNumberedChildren("corner_silver", m_corner_silver, 0);
    CollectNumberedChildren("corner_gold", m_corner_gold, 0);
    CollectNumberedChildren("arrow_stage", m_arrow_stage, 0);
    CollectNumberedChildren("arrow_level", m_arrow_level, 0);
    CollectChildrenByObject(m_diary, "diary");
    m_newspaper_date = FindChild("newspaper_date");
    m_journal_date = FindChild("journal_date");
    m_trophy_screen = new TrophyScreen();
    for (int i = 0; i < kStageCount; ++i)
        m_newspapers.push_back(new NewspaperScreen("gui\\newspaper\\newspaper_" + std::to_string(i)));
    for (int i = 0; i < kStageCount; ++i) {
        m_cards[i] = RequireChild(std::string(kStageNames[i]) + "_card");
        if (m_cards[i] != nullptr)
            m_cards[i]->SetEvent("on_click", MakeDelegate(this, &StageScreen::OnCardClick));
    }
    for (int i = 0; i < kStageCount; ++i) {
        m_drawings[i] = RequireChild(std::string(kStageNames[i]) + "_draw");
        if (m_drawings[i] != nullptr)
            m_drawings[i]->SetEvent("on_click", MakeDelegate(this, &StageScreen::OnDrawingClick));
    }
    CollectNumberedChildren("button_zakladka_out", m_bookmarks_out, 0);
    CollectNumberedChildren("button_zakladka_in", m_bookmarks_in, 0);
    CollectNumberedChildren("button_zakladka", m_bookmarks, 0);
    for (GUIWindow* bookmark : m_bookmarks_in) {
        bookmark->SetProperty("click_sound", "");
        bookmark->SetEvent("on_click", MakeDelegate(this, &StageScreen::OnBookmarkClick));
    }
    CollectNumberedChildren("draw_arrow", m_draw_arrows, 0);
    SetChildEvent("play_button", "on_click", MakeDelegate(this, &StageScreen::OnPlayClick));
    SetChildEvent("trophy", "on_click", MakeDelegate(this, &StageScreen::OnTrophyClick));
    SetChildEvent("back_button", "on_click", MakeDelegate(this, &StageScreen::OnBackClick));
    SetChildEvent("whitepaper", "on_click", MakeDelegate(this, &StageScreen::OnNewspaperClick));
    if (GUIWindow* whitepaper = FindChild("whitepaper"))
        whitepaper->SetProperty("click_sound", "audio\\game\\journal_page");
    GetProperties().BindFunctions<bool>(
        "last_location", NoBoolGetter(), MakeDelegate(this, &StageScreen::SetLastLocation));
}

StageScreen::~StageScreen() = default;

int StageScreen::LevelCount(int stage) const
{
    return stage >= 0 && static_cast<std::size_t>(stage) < m_level_counts.size()
        ? m_level_counts[static_cast<std::size_t>(stage)]
        : 0;
}

int StageScreen::ShownStage() const
{
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    return m_hold_back ? std::max(progress - 1, 0) : progress;
}

bool StageScreen::HandleInput()
{
    if (m_page_turn || !IsVisible() || GetState() != WORKING)
        return false;
    return GUIWindow::HandleInput();
}

void StageScreen::Show()
{
    GameForm::Show();
    PrepareShow();
    for (int stage = 0; stage < kStageCount; ++stage)
        ShowStageMedalCounts(stage);
}

void StageScreen::PrepareShow()
{
    m_trophy_suspended = false;
    if (CurrentProfile != m_profile) {
        m_profile = CurrentProfile;
        m_selected_bookmark = 0;
    }
    PlayAnimation("stage_" + std::to_string(ShownStage()));
    m_page_turn = false;
    const std::string grant = GetProperty("medal_grant");
    if (grant.empty()) {
        UpdateStageCards();
    } else {
        m_page_turn = true;
        SetProperty("medal_grant", "");
        m_grant_animation.clear();
        const std::size_t underscore = grant.find('_');
        if (underscore != std::string::npos)
            m_grant_animation = "give_" + grant.substr(underscore + 1);
        m_page_phase = m_grant_animation.empty() ? WAIT_TURN : GRANT_START;
    }
    m_hold_back = false;
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    if (m_newspaper_date != nullptr)
        m_newspaper_date->SetProperty("text_id", "newspaper_date_" + std::to_string(std::min(progress, 5)));
}

void StageScreen::ShowStageMedalCounts(int stage)
{
    std::array<int, 4> counts {};
    if (CurrentProfile != nullptr) {
        for (const auto& [key, medal] : CurrentProfile->m_medals) {
            if (key / 1000 == stage && medal >= 0 && medal < 4)
                ++counts[static_cast<std::size_t>(medal)];
        }
    }
    for (std::size_t medal = 0; medal < counts.size(); ++medal) {
        if (GUIWindow* window = At(m_medal_counts[medal], stage))
            window->SetProperty("text", counts[medal] != 0 ? Format(counts[medal]) : "");
    }
}

void StageScreen::UpdateStageCards()
{
    if (CurrentProfile == nullptr)
        return;
    const int progress = CurrentProfile->m_stage_progress;
    const int n = ShownStage();
    for (int i = 0; i < kStageCount; ++i) {
        SetShown(m_cards[i], false);
        SetShown(m_drawings[i], false);
    }
    for (int i = 0; i < std::min(progress, static_cast<int>(kStageCount)); ++i)
        SetShown(m_cards[i], true);
    SetAllShown(m_draw_arrows, true);
    SetAllShown(m_arrow_stage, false);
    SetAllShown(m_arrow_level, false);
    for (auto& picture : m_level_pictures)
        picture.second->SetVisible(false);
    if (m_hold_back) {
        if (n < kStageCount)
            SetShown(m_drawings[n], true);
    } else if (m_last_location && progress < StageCountOfConfig() && progress < kStageCount) {
        SetShown(m_drawings[progress], true);
    }
    SelectStage(m_owner->GetStageIndex());
    if (progress == 0)
        SetProperty("last_location", "true");
}

void StageScreen::SetLastLocation(const bool& value)
{
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    m_last_location = value || progress == 0;
    if (progress < StageCountOfConfig() && progress < kStageCount)
        SetShown(m_drawings[progress], m_last_location);
}

void StageScreen::SelectStage(int stage)
{
    if (CurrentProfile == nullptr)
        return;
    Profile& profile = *CurrentProfile;
    if (stage != profile.m_stage)
        m_selected_bookmark = 0;
    profile.m_stage = stage;
    const int progress = profile.m_stage_progress;
    SetAllShown(m_arrow_stage, false);
    if (stage != progress)
        SetShown(At(m_arrow_stage, progress), true);
    m_owner->SelectStage(stage);
    SetAllShown(m_bookmarks_out, false);
    SetAllShown(m_bookmarks_in, false);
    SetAllShown(m_bookmarks, false);
    const int count = LevelCount(stage);
    const int lastOpen = std::min(stage == progress ? profile.m_level_progress : count - 1, count - 1);
    for (std::size_t j = 0; j < m_corner_bronze.size(); ++j) {
        SetShown(m_corner_bronze[j], false);
        SetShown(At(m_corner_silver, static_cast<int>(j)), false);
        SetShown(At(m_corner_gold, static_cast<int>(j)), false);
    }
    for (int j = 0; j <= lastOpen; ++j) {
        SetShown(At(m_bookmarks_in, j), true);
        SetShown(At(m_bookmarks, j), true);
        if (GUIWindow* bookmark = At(m_bookmarks_in, j))
            bookmark->SetEnable(true);
        const int medal = profile.m_medals[stage * 1000 + j];
        const std::vector<GUIWindow*>* corners = medal == 3 ? &m_corner_gold
            : medal == 2                                    ? &m_corner_silver
            : medal == 1                                    ? &m_corner_bronze
                                                            : nullptr;
        if (corners != nullptr)
            SetShown(At(*corners, j), true);
    }
    for (int j = std::max(lastOpen + 1, 0); j < count; ++j) {
        SetShown(At(m_bookmarks_in, j), true);
        SetShown(At(m_bookmarks, j), true);
        if (GUIWindow* bookmark = At(m_bookmarks_in, j))
            bookmark->SetEnable(false);
    }
    for (int j = count; j < static_cast<int>(m_bookmarks_in.size()); ++j) {
        SetShown(At(m_bookmarks_in, j), false);
        SetShown(At(m_bookmarks, j), false);
    }
    if (stage >= 0 && stage < kStageCount) {
        if (m_cards[stage] != nullptr && m_cards[stage]->IsVisible())
            m_cards[stage]->SetProperty("radio", "true");
        if (m_drawings[stage] != nullptr && m_drawings[stage]->IsVisible())
            m_drawings[stage]->SetProperty("radio", "true");
    }
    OnBookmarkClick(At(m_bookmarks_in, m_owner->GetLevelIndex()));
}

void StageScreen::OnBookmarkClick(GUIWindow* bookmark)
{
    if (CurrentProfile == nullptr)
        return;
    Profile& profile = *CurrentProfile;
    if (GetState() == WORKING && cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_page_sound, SoundLoop::Once);
    SetAllShown(m_arrow_level, false);
    const int n = IndexOf(m_bookmarks_in, bookmark);
    if (profile.m_stage == profile.m_stage_progress && n != profile.m_level_progress)
        SetShown(At(m_arrow_level, profile.m_level_progress), true);
    if (n < 0)
        return;
    SetShown(At(m_bookmarks_in, m_selected_bookmark), true);
    SetShown(At(m_bookmarks_out, m_selected_bookmark), false);
    SetShown(At(m_bookmarks_in, n), false);
    SetShown(At(m_bookmarks_out, n), true);
    m_selected_bookmark = n;
    m_owner->SelectLevel(n);
    const LevelRecord* level = m_owner->GetCurrentLevel();
    // A stage without levels: nothing to describe.
    if (level == nullptr)
        return;
    const int medal = profile.m_medals[m_owner->GetStageIndex() * 1000 + n];
    const float f = ClockFactor(profile);
    const float gold = f * level->time / 3.0f;
    const float silver = gold + f * level->time / 6.0f;
    const float bronze = silver + f * level->time / 6.0f;
    SetTimeRow(m_gold, gold);
    SetTimeRow(m_silver, silver);
    SetTimeRow(m_bronze, bronze);
    if (GUIWindow* coins = At(m_gold, 3))
        coins->SetProperty("text", Format(level->coins[3]));
    if (GUIWindow* coins = At(m_silver, 3))
        coins->SetProperty("text", Format(level->coins[2]));
    if (GUIWindow* coins = At(m_bronze, 3))
        coins->SetProperty("text", Format(level->coins[1]));
    PlayAnimation("clean");
    SetAllShown(m_bronze, medal <= 1);
    SetAllShown(m_silver, medal <= 2);
    SetAllShown(m_gold, medal <= 3);
    static const char* const kMedalAnimations[] = { nullptr, "bronze", "silver", "gold" };
    if (medal >= 1 && medal <= 3)
        PlayAnimation(kMedalAnimations[medal]);
    for (auto& picture : m_level_pictures)
        picture.second->SetVisible(false);
    const auto picture = m_level_pictures.find(level->background);
    if (picture != m_level_pictures.end())
        picture->second->SetVisible(true);
    if (m_journal_text != nullptr) {
        if (m_journal_date != nullptr)
            m_journal_date->SetProperty("text_id", level->textId + "_date");
        m_journal_text->SetProperty("text_id", level->textId + "_desc");
    }
}

void StageScreen::SelectLastStage()
{
    if (CurrentProfile == nullptr)
        return;
    // At progress 0 there is no completed stage yet: the first one stands in.
    const int stage = std::max(CurrentProfile->m_stage_progress - 1, 0);
    SelectStage(stage);
    OnBookmarkClick(At(m_bookmarks_in, LevelCount(stage) - 1));
    SetAllShown(m_arrow_stage, false);
}

void StageScreen::OnCardClick(GUIWindow* card)
{
    const auto found = std::find(m_cards.begin(), m_cards.end(), card);
    const int index = static_cast<int>(found - m_cards.begin());
    if (found != m_cards.end() && CurrentProfile != nullptr && index != CurrentProfile->m_stage)
        SelectStage(index);
}

void StageScreen::OnDrawingClick(GUIWindow* drawing)
{
    const auto found = std::find(m_drawings.begin(), m_drawings.end(), drawing);
    const int index = static_cast<int>(found - m_drawings.begin());
    if (found != m_drawings.end() && CurrentProfile != nullptr && index != CurrentProfile->m_stage)
        SelectStage(index);
}

void StageScreen::OnPlayClick(GUIWindow*)
{
    GameFramework::ProfileManager::Instance()->Save();
    m_owner->SetState(4);
}

void StageScreen::OnBackClick(GUIWindow*)
{
    m_owner->SetState(7);
}

void StageScreen::OnNewspaperClick(GUIWindow*)
{
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    NewspaperScreen* newspaper = m_newspapers[static_cast<std::size_t>(std::clamp(progress, 0, 5))];
    newspaper->Show();
    newspaper->Update();
    newspaper->SetMoveToFront(false);
}

void StageScreen::OnTrophyClick(GUIWindow*)
{
    m_trophy_screen->SetMoveToFront(false);
    m_trophy_screen->SetProperty("add_trophy", "");
    m_trophy_screen->Show();
    m_trophy_screen->Update();
}

void StageScreen::OpenTrophyRoom()
{
    m_trophy_screen->SetMoveToFront(false);
    m_trophy_screen->SetProperty("add_trophy", cConfig::Instance()->GetValue("trophy"));
    m_trophy_screen->Show();
    m_trophy_screen->Update();
    if (GamePanel::Exists())
        GamePanel::Instance()->ClosePopups();
}

void StageScreen::SuspendTrophyScreen()
{
    if (!m_trophy_screen->IsVisible())
        return;
    m_trophy_screen->SetVisible(false);
    m_trophy_state = m_trophy_screen->GetState();
    m_trophy_screen->SetState(kSuspendedTrophyState);
    m_trophy_suspended = true;
}

void StageScreen::ResumeTrophyScreen()
{
    if (!m_trophy_suspended)
        return;
    m_trophy_screen->SetVisible(true);
    m_trophy_screen->SetState(m_trophy_state);
    m_trophy_suspended = false;
}

void StageScreen::TurnPage()
{
    if (m_page_phase == WAIT_TURN) {
        m_page_phase = FADE_OUT;
        m_page_timer = kPageFade;
    }
}

bool StageScreen::WorkingStep(float dt)
{
    if (m_page_turn)
        PageTurnStep(dt);
    return GameForm::WorkingStep(dt);
}

void StageScreen::FadeDiary(float alpha)
{
    const float a = std::min(std::clamp(alpha, 0.0f, 1.0f), GetAlpha());
    for (GUIWindow* page : m_diary)
        page->SetColor(Color { 1.0f, 1.0f, 1.0f, std::min(a, page->GetAlpha()) }, false);
}

void StageScreen::NewPage()
{
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    // At the first level of the newest stage the page stays on the stage just completed.
    const bool holdBack = CurrentProfile != nullptr && !CurrentProfile->m_replaying && m_owner->GetLevelIndex() == 0
        && progress == m_owner->GetStageIndex();
    const int n = holdBack ? std::max(progress - 1, 0) : progress;
    PlayAnimation("stage_" + std::to_string(n));
    m_hold_back = holdBack;
    UpdateStageCards();
    Update();
    m_hold_back = false;
}

void StageScreen::PageTurnStep(float dt)
{
    switch (m_page_phase) {
    case GRANT_START:
        PlayAnimation(m_grant_animation);
        if (m_owner->IsFadeShown()) {
            StopAnimation(m_grant_animation);
            break;
        }
        if (!m_grant_animation.empty() && cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_medal_sound, SoundLoop::Once);
        m_page_phase = GRANT_PLAYS;
        break;
    case GRANT_PLAYS:
        if (!IsAnimationPlaying(m_grant_animation)) {
            m_page_phase = PAUSE;
            m_page_timer = kGrantPause;
        }
        break;
    case PAUSE:
        m_page_timer -= dt;
        if (m_page_timer < 0.0f)
            m_page_phase = WAIT_TURN;
        break;
    case FADE_OUT:
        m_page_timer -= dt;
        FadeDiary(m_page_timer / kPageFade);
        if (m_page_timer < 0.0f) {
            m_page_phase = FADE_IN;
            m_page_timer = kPageFade;
            NewPage();
        }
        break;
    case FADE_IN:
        m_page_timer -= dt;
        FadeDiary((kPageFade - m_page_timer) / kPageFade);
        if (m_page_timer < 0.0f)
            m_page_turn = false;
        break;
    default:
        break;
    }
}
