/*
 * Moves the player between journal, story, play and main menu by changing one state number, with
 * an entry action that sets a state up and a per-frame check that waits for forms before moving
 * on. Enter picks the first state from the current profile. Starting a level runs through 27,
 * where the fade closes, 26, where journal and shop are put away, 25, where the profile is saved,
 * and 9, where the level starts. The way out goes through 7, which closes the fade, and 8, which
 * switches the owner to the return state.
 */
#include "game/flow/GameLogic.h"

#include "engine/core/InputManager.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/CompleteScreen.h"
#include "game/screens/DialogScreen.h"
#include "game/screens/OrvalescaShop.h"
#include "game/screens/StageScreen.h"
#include "game/screens/TrophyScreen.h"

#include <algorithm>

using GameFramework::GameForm;

namespace {

constexpr int kBookmarkHint = 24;
// The keys 1 to 5.
constexpr std::int32_t kFirstMinigameKey = 0x002;

const char* const kShopMusic = "audio\\music\\shop";

bool Shown(const GameForm* form)
{
    return form != nullptr && form->IsVisible();
}

// A form already on its way out is left alone, so leave actions and Leave can both ask for the
// same form without starting its hiding twice.
void HideForm(GameForm* form)
{
    if (form != nullptr && form->GetState() != GameForm::HIDDEN && form->GetState() != GameForm::DISAPPEARING)
        form->Hide();
}

} // namespace

GameLogic::GameLogic(const GameFramework::GameStateOwner& owner, GameFramework::GameState* returnState)
    : GameState(owner)
    , m_return_game_state(returnState)
    , m_stage_photo_sound("audio\\game\\stage_photo_appear")
{
    // Chips leave their cells before the cells go.
    SingletoneBase::MoveBefore(CellManager::Instance(), ChipManager::Instance());
}

GameLogic::~GameLogic()
{
    if (GUIWindowManager::Exists())
        DeleteSubForms();
}

void GameLogic::DeleteSubForms()
{
    delete m_sub_form;
    m_sub_form = nullptr;
    for (GameForm* page : m_comics_queue)
        delete page;
    m_comics_queue.clear();
}

void GameLogic::Enter()
{
    // A trophy granted over the main menu (the records) opened the room by state 22 while the
    // flow was away: the room goes, and the flow starts afresh rather than in the room's state.
    if (m_state == 22 || m_state == 23 || m_state == 24) {
        if (IsTrophyRoomVisible())
            m_stage_screen->GetTrophyScreen()->Hide();
        m_state = 0;
    }
    // While this is set EnterStageMap does not start the shop music; Enter decides about the music
    // itself once the first state is settled.
    m_entering = true;
    // SelectStage returns early when the stage is already current, so the old pointers are dropped
    // first. Otherwise the level would not be chosen again from the profile that is current now.
    m_current_stage = nullptr;
    m_current_level = nullptr;
    if (m_game_screen == nullptr) {
        m_game_screen = new GameScreen(this);
        m_stage_screen = new StageScreen(this);
        m_shop = new OrvalescaShop(this);
        m_dialog_screen = new DialogScreen(m_stage_screen);
    }
    delete m_sub_form;
    m_sub_form = nullptr;

    Profile* profile = CurrentProfile;
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    if (profile != nullptr) {
        SelectStage(profile->m_stage_entered ? profile->m_stage : profile->m_stage_progress);
        m_select_last_stage = false;
        // Progress is the index of the stage being worked on and equals the stage count when all
        // are finished. With 10 stages the indices are 0 to 9 and a finished profile holds 10,
        // which SelectStage clamps to 9.
        const bool allDone = profile->m_stage_progress == static_cast<int>(stages.size());
        // A minigame of the selected stage that is not marked done sends the player to the stage
        // of their progress. Clearing m_stage_entered makes the test below take the branch that
        // plays the start comics.
        if (!allDone && m_current_stage != nullptr && !m_current_stage->minigame.empty()
            && !profile->m_minigames_done[m_current_stage->minigame]) {
            m_select_last_stage = true;
            SelectStage(profile->m_stage_progress);
            profile->m_stage_entered = false;
            m_stage_screen->SetProperty("medal_grant", "*");
            m_stage_screen->SetHoldBack(true);
        }
        profile->m_stage = GetStageIndex();
        if (!allDone && !profile->m_stage_entered) {
            // State 5, the level dialogue, is stored as the place to go on to after the comics, as
            // UpdatePageTurn does too. The journal is entered before the comics are asked for.
            m_return_state = 5;
            SetState(3);
            PlayComics(m_current_stage != nullptr ? m_current_stage->startComics : std::vector<std::string>());
        } else {
            SetState(1);
        }
    } else {
        LOG_ERROR("The stage flow was entered without a current profile.");
        SetState(1);
    }
    if (m_state == 3 || m_select_last_stage)
        PlayShopMusic();
    m_pending_stage_animation.clear();
    m_level_played = false;
    m_entering = false;
}

void GameLogic::Leave()
{
    HideForm(m_stage_screen);
    HideForm(m_shop);
    if (GamePanel::Exists())
        GamePanel::Instance()->Hide();
    DeleteSubForms();
}

// The leave action still sees the old m_state, while the entry action sees the new one and may
// call SetState itself. Going from 10 to 1 runs the entry action of 1, which asks for 3, so the
// outer call returns with m_state 3 and m_previous_state 1. Code placed after EntryAction must not
// count on the state it asked for.
void GameLogic::SetState(int state)
{
    if (state == m_state) {
        if (state == 22 && m_stage_screen != nullptr)
            m_stage_screen->OpenTrophyRoom();
        return;
    }
    LeaveAction(m_state, state);
    m_previous_state = m_state;
    m_state = state;
    m_replay = IsReplay();
    EntryAction(state);
}

void GameLogic::LeaveAction(int old, int next)
{
    switch (old) {
    case 3:
    case 12:
        // The journal stays up under the states listed here, such as the comics in 2, the dialogue
        // in 5 and a timed hint in 28. Any other target starts hiding it, and UpdateStartLevel
        // waits for that to end.
        if (next != 2 && next != 3 && next != 5 && next != 12 && next != 28)
            HideForm(m_stage_screen);
        break;
    case 4:
        if (next != 28)
            HideForm(m_shop);
        break;
    case 5:
        HideForm(m_dialog_screen);
        break;
    case 9:
    case 14:
        // Remembered until the next Enter; state 7 records a score only when this is set.
        m_level_played = true;
        break;
    default:
        break;
    }
}

void GameLogic::EntryAction(int state)
{
    switch (state) {
    case 1:
        SetState(3);
        break;
    case 2:
        EnterComics();
        break;
    case 3:
    case 12:
        EnterStageMap();
        break;
    case 4:
        EnterShop();
        break;
    case 5:
        EnterLevelDialogue();
        break;
    case 7:
        if (m_level_played && CurrentTopScore != nullptr && CurrentProfile != nullptr) {
            CurrentTopScore->AddScore(CurrentProfile->GetName(), CurrentProfile->m_score);
            GameFramework::ProfileManager::Instance()->Save();
        }
        // Leaving 3 or 12 for 7 has just started to hide the journal. Putting it back to WORKING
        // keeps it on screen until the fade has closed, when UpdateToMainMenu hides it at once.
        if (Shown(m_stage_screen))
            m_stage_screen->SetState(GameForm::WORKING);
        SetFade(true);
        break;
    case 8:
        LeaveToMainMenu();
        break;
    case 9:
        EnterPlay();
        break;
    case 10:
        EnterLevelResult();
        break;
    case 13:
        EnterLeavePlay();
        break;
    case 14:
        EnterResults();
        break;
    case 16:
        EnterBackToJournal();
        break;
    case 18:
        EnterLevelWon();
        break;
    case 19:
        CloseOverlays();
        if (m_game_screen != nullptr)
            m_game_screen->SetPhase(3);
        break;
    case 20:
        EnterFinalDialogue();
        break;
    case 21:
        EnterFinalComics();
        break;
    case 22:
        EnterTrophyRoom();
        break;
    case 23:
        EnterSuspendTrophyRoom();
        break;
    case 24:
        if (m_stage_screen != nullptr)
            m_stage_screen->ResumeTrophyScreen();
        break;
    case 27:
        SetFade(true);
        break;
    case 28:
    case 29:
        // The return state is kept when 28 is followed by 29: going 9, 28, 29 still leads back to
        // 9 and not to the hint.
        if (m_previous_state != 28)
            m_return_state = m_previous_state;
        break;
    case 30:
        m_return_state = 30;
        break;
    default:
        break;
    }
}

// States without a case here, such as 4 and 9, do nothing per frame and last until SetState or
// SetStateDirectly is called for them.
void GameLogic::Update(float dt)
{
    switch (m_state) {
    case 2:
        UpdateComics();
        break;
    case 3:
        UpdateStageMap();
        break;
    case 5:
        UpdateLevelDialogue();
        break;
    case 6:
        UpdateDialogueWait();
        break;
    case 7:
        UpdateToMainMenu();
        break;
    case 12:
        UpdateStageOpening();
        break;
    case 14:
        UpdateResults();
        break;
    case 16:
        UpdateBackToJournal();
        break;
    case 17:
        UpdatePageTurn();
        break;
    case 22:
    case 24:
        UpdateTrophyRoom();
        break;
    case 25:
        UpdateStartLevel();
        break;
    case 26:
        UpdateHideJournal();
        break;
    case 27:
        UpdateFadeToPlay();
        break;
    case 28:
        UpdateTimedHint(dt);
        break;
    case 31:
        UpdateMinigame();
        break;
    case 32:
        UpdateMinigameOutro();
        break;
    case 33:
        UpdateMinigameIntro();
        break;
    default:
        break;
    }
}

void GameLogic::EnterStageMap()
{
    if (!m_entering)
        PlayShopMusic();
    CloseOverlays();
    if (m_game_screen != nullptr)
        m_game_screen->Hide();
    if (m_stage_screen == nullptr)
        return;
    m_stage_screen->TurnPage();
    m_stage_screen->SetMoveToFront(false);
    if (m_shop != nullptr)
        m_shop->SetMoveToFront(false);
    // A journal still on show, as when 12 gives way to 3, is not shown again and its stage
    // animation is not restarted.
    if (Shown(m_stage_screen))
        return;
    const int progress = CurrentProfile != nullptr ? CurrentProfile->m_stage_progress : 0;
    if (!m_select_last_stage) {
        m_stage_screen->PlayAnimation("stage_" + std::to_string(progress));
        m_stage_screen->Show();
    } else {
        // The animation is that of the stage before the current one: with progress 4 it plays
        // "stage_3" and then selects stage 4. SelectLevel(0) is called separately because
        // SelectStage leaves the level alone when the stage is already current.
        m_stage_screen->SelectLastStage();
        m_stage_screen->Show();
        m_stage_screen->PlayAnimation("stage_" + std::to_string(progress - 1));
        m_stage_screen->SetProperty("last_location", "true");
        SelectStage(progress);
        SelectLevel(0);
    }
    m_select_last_stage = false;
}

void GameLogic::UpdateStageMap()
{
    Profile* profile = CurrentProfile;
    if (profile == nullptr)
        return;
    // The hint waits until the player has finished at least one level or stage, and its flag in
    // the profile keeps it from coming back.
    if (!profile->m_hints_shown[kBookmarkHint] && (profile->m_stage_progress > 0 || profile->m_level_progress > 0)) {
        const std::string bookmark = "button_zakladka_out_0";
        GUIWindow* window = m_stage_screen != nullptr ? m_stage_screen->FindChild(bookmark) : nullptr;
        if (window != nullptr) {
            // Elements 12 to 14 of the world matrix hold the translation, so the hint points at
            // where the bookmark really stands in the window tree.
            const Matrix4& world = window->GetWorldMatrix();
            ShowTutorialHint(kBookmarkHint, false, Vector3(world.m[12], world.m[13], world.m[14]));
            return;
        }
        // This runs every frame in state 3, so the name is remembered and the warning is logged
        // once.
        if (std::find(m_missing_reported.begin(), m_missing_reported.end(), bookmark) == m_missing_reported.end()) {
            m_missing_reported.push_back(bookmark);
            LOG_WARNING("The journal has no \"%s\"; its hint is not shown.", bookmark.c_str());
        }
    }
    if (!profile->m_developer || !InputManager::Exists())
        return;
    const InputManager* input = InputManager::Instance();
    for (int i = 0; i < 5; ++i) {
        // The key codes are consecutive: i = 2 tests 0x004, the key 3, and starts "minigame_2".
        // The done flag is cleared first, so a developer profile can play a finished minigame
        // again.
        if (input->IsKeyPressed(kFirstMinigameKey + i)) {
            const std::string id = "minigame_" + std::to_string(i);
            profile->m_minigames_done[id] = false;
            StartMinigame(id);
            return;
        }
    }
}

void GameLogic::UpdateStageOpening()
{
    // The journal's own "shake" never ends: only the stage animation the flow started is awaited.
    if (m_stage_screen != nullptr && !m_pending_stage_animation.empty()
        && m_stage_screen->IsAnimationPlaying(m_pending_stage_animation))
        return;
    if (m_stage_screen != nullptr)
        m_stage_screen->UpdateStageCards();
    SetState(3);
}

// Works only once the fade is fully up, so the journal can be set to HIDDEN without being seen to
// vanish. The fade is released after state 8 has asked the owner to switch.
void GameLogic::UpdateToMainMenu()
{
    if (m_fade_form == nullptr || m_fade_form->GetState() != GameForm::WORKING)
        return;
    if (Shown(m_stage_screen))
        m_stage_screen->SetState(GameForm::HIDDEN);
    SetState(8);
    SetFade(false);
}

void GameLogic::LeaveToMainMenu()
{
    CloseOverlays();
    if (m_game_screen != nullptr)
        m_game_screen->Hide();
    m_owner.SwitchTo(m_return_game_state);
}

void GameLogic::EnterPlay()
{
    CloseOverlays();
    if (m_game_screen == nullptr)
        return;
    // With no level, or one that fails to start, the flow goes back to the journal from inside the
    // entry action, before the play screen and the panel are shown.
    if (m_current_level == nullptr) {
        LOG_ERROR("There is no current level to play; back to the journal.");
        SetState(3);
        return;
    }
    if (!m_game_screen->StartLevel(*m_current_level)) {
        LOG_ERROR("The level \"%s\" cannot be played; back to the journal.", m_current_level->fileName.c_str());
        SetState(3);
        return;
    }
    m_game_screen->Show();
    m_game_screen->Update();
    GamePanel* panel = GamePanel::Instance();
    panel->m_stage_flow = this;
    panel->Show();
}

void GameLogic::EnterLeavePlay()
{
    if (IsTrophyRoomVisible())
        return;
    if (m_game_screen != nullptr)
        m_game_screen->SetPhase(11);
    ChipManager::Instance()->Clear();
}

void GameLogic::EnterTrophyRoom()
{
    if (m_stage_screen != nullptr)
        m_stage_screen->OpenTrophyRoom();
    m_return_state = m_previous_state;
}

// With no trophy screen to suspend, the state change is undone by a plain store, so the previous
// state goes on without running its entry action again.
void GameLogic::EnterSuspendTrophyRoom()
{
    if (IsTrophyRoomVisible() || IsTrophyScreenSuspended())
        m_stage_screen->SuspendTrophyScreen();
    else
        m_state = m_previous_state;
}

void GameLogic::UpdateTrophyRoom()
{
    if (IsTrophyRoomVisible())
        return;
    // Only the level result in 10 is entered afresh. Any other state is restored by a plain store:
    // a room opened over play returns to 9 without EnterPlay starting the level again.
    if (m_return_state == 10)
        SetState(10);
    else
        m_state = m_return_state;
}

// Waits until the journal is no longer visible, then saves the profile before play begins. The
// fade is lifted last, so the level is set up behind it.
void GameLogic::UpdateStartLevel()
{
    if (Shown(m_stage_screen))
        return;
    GameFramework::ProfileManager::Instance()->Save();
    SetState(9);
    if (m_stage_screen != nullptr)
        m_stage_screen->SetState(GameForm::HIDDEN);
    SetFade(false);
}

void GameLogic::UpdateHideJournal()
{
    if (m_shop != nullptr)
        m_shop->SetState(GameForm::HIDDEN);
    if (m_stage_screen != nullptr)
        m_stage_screen->SetState(GameForm::HIDDEN);
    SetState(25);
}

void GameLogic::UpdateFadeToPlay()
{
    // The fade must be both WORKING and done with its animations, because the next state takes the
    // journal and the shop away in one frame, with no hiding animation.
    if (m_fade_form == nullptr || m_fade_form->GetState() != GameForm::WORKING || m_fade_form->IsAnyAnimationPlaying())
        return;
    m_fade_form->SetMoveToFront(false);
    SetState(26);
}

void GameLogic::UpdatePageTurn()
{
    if (m_stage_screen != nullptr && m_stage_screen->GetPagePhase() < 3)
        return;
    // State 2 cannot simply be set here, since the comics need their list of pages. PlayComics
    // gets the start comics of the stage, with the dialogue in 5 as the state after them.
    if (m_return_state == 2) {
        m_return_state = 5;
        PlayComics(m_current_stage != nullptr ? m_current_stage->startComics : std::vector<std::string>());
    } else {
        SetState(m_return_state);
    }
}

// Clamps the index and keeps a pointer into the configuration's stage list, which therefore must
// not grow or be reordered while the flow runs. Choosing the stage that is already current changes
// nothing, not even the level.
void GameLogic::SelectStage(int index)
{
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    if (stages.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(stages.size()) - 1);
    if (m_current_stage == &stages[static_cast<std::size_t>(index)])
        return;
    m_current_stage = &stages[static_cast<std::size_t>(index)];
    const Profile* profile = CurrentProfile;
    // The level depends on the profile's m_stage and not on the index passed in. With m_stage 2
    // and progress 5 the stage is an old one and starts at level 0; with m_stage 5, progress 5 and
    // m_level_progress 3 it starts at level 3.
    SelectLevel(profile != nullptr && profile->m_stage < profile->m_stage_progress ? 0
            : profile != nullptr                                                   ? profile->m_level_progress
                                                                                   : 0);
}

int GameLogic::SelectLevel(int index)
{
    m_current_level = nullptr;
    if (m_current_stage == nullptr)
        return 0;
    const auto& levels = m_current_stage->levels;
    if (levels.empty())
        return 0;
    // An index outside the list picks the nearest level: 7 in a stage of 5 levels selects level 4,
    // and the call returns 5.
    index = std::clamp(index, 0, static_cast<int>(levels.size()) - 1);
    m_current_level = &levels[static_cast<std::size_t>(index)];
    return static_cast<int>(levels.size());
}

// The stage is found by comparing addresses, which works because m_current_stage points into this
// same list. The result is -1 while no stage is selected.
int GameLogic::GetStageIndex() const
{
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (&stages[i] == m_current_stage)
            return static_cast<int>(i);
    }
    return -1;
}

int GameLogic::GetLevelIndex() const
{
    if (m_current_stage == nullptr)
        return -1;
    const auto& levels = m_current_stage->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (&levels[i] == m_current_level)
            return static_cast<int>(i);
    }
    return -1;
}

bool GameLogic::IsLastLevel() const
{
    if (m_current_stage == nullptr || m_current_level == nullptr)
        return false;
    const auto& stages = GameLogicConfig::Instance()->m_stages;
    // Both calls to back() have an element to return, since a current stage and a current level
    // can only come from lists that are not empty.
    return m_current_level == &m_current_stage->levels.back() && m_current_stage == &stages.back();
}

void GameLogic::GrantLevelGoods()
{
    if (m_current_level == nullptr || m_shop == nullptr)
        return;
    for (const std::string& grant : m_current_level->goodsGrants)
        m_shop->GrantGoods(grant);
}

bool GameLogic::IsTrophyRoomVisible() const
{
    return m_stage_screen != nullptr && m_stage_screen->GetTrophyScreen()->IsVisible();
}

bool GameLogic::IsTrophyScreenSuspended() const
{
    return m_stage_screen != nullptr && m_stage_screen->IsTrophyScreenSuspended();
}

void GameLogic::ReopenTrophyScreen()
{
    if (m_stage_screen == nullptr)
        return;
    m_stage_screen->OpenTrophyRoom();
    m_stage_screen->ResumeTrophyScreen();
}

bool GameLogic::IsDialogShown() const
{
    return Shown(m_dialog_screen);
}

bool GameLogic::IsFadeShown() const
{
    return Shown(m_fade_form);
}

void GameLogic::ShakeScreen()
{
    if (m_game_screen != nullptr)
        m_game_screen->Shake();
}

void GameLogic::SetFade(bool show)
{
    // The fade is made on first use, so the states that wait for it test the pointer before they
    // read its state.
    if (m_fade_form == nullptr) {
        m_fade_form = new GameForm("fade", nullptr);
        m_fade_form->SetLayout("gui\\windows\\fade");
    }
    // A fade still going out counts as hidden, so that asking for it again brings it back
    // instead of leaving the flow waiting for a fade that never comes.
    const int state = m_fade_form->GetState();
    const bool shown = state == GameForm::APPEARING || state == GameForm::WORKING;
    if (show != shown) {
        if (show)
            m_fade_form->Show();
        else
            m_fade_form->Hide();
    }
    m_fade_form->SetMoveToFront(false);
}

// Any stage other than the one of the profile's progress is a replay. Once all of 10 stages are
// finished progress is 10 and the highest index is 9, so every stage counts as one; so does having
// no stage, with index -1.
bool GameLogic::IsReplay() const
{
    return CurrentProfile != nullptr && GetStageIndex() != CurrentProfile->m_stage_progress;
}

void GameLogic::ShowOnTop(GameForm* form)
{
    if (form == nullptr)
        return;
    form->Show();
    form->SetMoveToFront(false);
}

void GameLogic::ShowDialogue(const std::string& id)
{
    if (m_dialog_screen == nullptr)
        return;
    // The dialogue is chosen through this property, which is set before the form is shown.
    m_dialog_screen->SetProperty("dialog_id", id);
    ShowOnTop(m_dialog_screen);
}

void GameLogic::PlayShopMusic()
{
    if (cSoundSystem::IsAlive())
        cSoundSystem::Instance()->PlayMusic(cResourcePtr<cSoundResource>(kShopMusic));
}

bool GameLogic::FreshPress() const
{
    if (!InputManager::Exists())
        return false;
    const InputManager* input = InputManager::Instance();
    return input->IsKeyPressed(0x1FF) || input->IsKeyPressed(0x200);
}

bool GameLogic::StageScreenShown() const
{
    return Shown(m_stage_screen);
}
