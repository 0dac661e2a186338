// The story parts of the stage flow: the comics queue, the level and final dialogues, the
// credits, and a stage's minigame between its opening and closing dialogues.

#include "game/flow/GameLogic.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUISystem.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/screens/ComicsForm.h"
#include "game/screens/DialogScreen.h"
#include "game/screens/MGCollect.h"
#include "game/screens/MGLock.h"
#include "game/screens/MGPuzzle.h"
#include "game/screens/MGRememberPictures.h"
#include "game/screens/MGRound.h"
#include "game/screens/StageScreen.h"

using GameFramework::GameForm;

namespace {

const char* const kCredits = "gui\\credits\\credits";

void SetCursor(const char* name)
{
    if (GUISystem::Exists() && GUISystem::Instance()->GetCursor() != nullptr)
        GUISystem::Instance()->GetCursor()->SetCursor(name);
}

// A form going out counts as hidden: the state that left the journal may have just sent it away.
bool IsHidden(const GameForm* form)
{
    return form == nullptr || (form->GetState() != GameForm::APPEARING && form->GetState() != GameForm::WORKING);
}

// Returns a new form that the caller owns, or null for an unknown id. StartMinigame keeps it in
// m_sub_form and UpdateMinigame deletes it.
MGCommon* CreateMinigame(const std::string& id)
{
    if (id == "minigame_0")
        return new MGCollect();
    if (id == "minigame_1")
        return new MGRound();
    if (id == "minigame_2")
        return new MGRememberPictures();
    if (id == "minigame_3")
        return new MGLock();
    if (id == "minigame_4")
        return new MGPuzzle();
    return nullptr;
}

} // namespace

ComicsForm* GameLogic::CreateComicsForm(const std::string& layout, bool endWithoutFade)
{
    // The last argument is false for the credits layout alone. The form is updated once and then
    // parked as HIDDEN until UpdateComics shows it; UpdateComics also deletes it when its turn is
    // over.
    auto* form = new ComicsForm(layout, endWithoutFade, nullptr, layout != kCredits);
    form->Update();
    form->SetState(GameForm::HIDDEN);
    return form;
}

void GameLogic::PlayComics(const std::vector<std::string>& layouts)
{
    SetState(2);
    // The clock cursor stays up while all the pages are built, since every one is created before
    // the first is shown.
    SetCursor("clock");
    for (const std::string& layout : layouts)
        m_comics_queue.push_back(CreateComicsForm(layout, false));
    // The first page draws on top: each earlier page goes after the later ones.
    for (auto page = m_comics_queue.rbegin(); page != m_comics_queue.rend(); ++page)
        (*page)->SetMoveToFront(false);
    SetCursor("cursor");
}

void GameLogic::StartMinigame(const std::string& id)
{
    if (id.empty())
        return;
    m_sub_form = nullptr;
    // A finished minigame is not played again; the stage simply goes on.
    if (CurrentProfile != nullptr && CurrentProfile->m_minigames_done[id])
        return;
    MGCommon* game = CreateMinigame(id);
    if (game == nullptr) {
        LOG_WARNING("There is no minigame \"%s\"; the stage goes on without it.", id.c_str());
        return;
    }
    game->SetOwner(this);
    // Two return states are stacked, and the order matters. Started in state 2 with return state
    // 5, this keeps 5 in the second slot and 2 in the first; UpdateMinigameOutro then goes back to
    // 2 and restores 5.
    m_second_return_state = m_return_state;
    m_return_state = m_state;
    m_sub_form = game;
    if (m_stage_screen != nullptr && IsHidden(m_stage_screen)) {
        m_stage_screen->SetHoldBack(true);
        m_stage_screen->Show();
    }
    // The game form is not shown yet: UpdateMinigameIntro does that once this opening dialogue has
    // closed.
    ShowDialogue("dialog_b_" + game->GetName());
    m_state = 33;
}

void GameLogic::EnterComics()
{
    // Return state 7 is the one EnterFinalComics sets, so the closing comics do not start the
    // stage's minigame.
    if (m_current_stage != nullptr && m_return_state != 7 && !m_current_stage->minigame.empty())
        StartMinigame(m_current_stage->minigame);
}

// Handles one page per turn: waits for the current one to end, deletes it, then shows the next.
// When the queue is empty, it marks the stage as entered and goes to m_return_state.
void GameLogic::UpdateComics()
{
    GameForm* current = m_sub_form;
    if (current != nullptr) {
        const int state = current->GetState();
        // In state 5 a form holds the queue up only while it is enabled; in any other state it
        // must reach HIDDEN first.
        if (state == 5 ? current->IsEnabled() : state != GameForm::HIDDEN)
            return;
    }
    if (m_stage_screen != nullptr)
        m_stage_screen->SetProperty("last_location", "false");
    if (current != nullptr) {
        // Forced to WORKING so that Hide starts from the same state however the page ended. The
        // pointer is cleared after the delete because the next update reads it again.
        current->SetState(GameForm::WORKING);
        current->Hide();
        delete current;
        m_sub_form = nullptr;
    }
    if (m_comics_queue.empty()) {
        if (CurrentProfile != nullptr)
            CurrentProfile->m_stage_entered = true;
        SetState(m_return_state);
        PlayShopMusic();
        return;
    }
    GameForm* page = m_comics_queue.front();
    m_comics_queue.pop_front();
    m_sub_form = page;
    page->Show();
    page->SetMoveToFront(false);
    // The last page is now up, so what follows it is prepared underneath: the stage screen is
    // shown held back, or put away at once when the flow is heading for 7.
    if (m_comics_queue.empty()) {
        if (m_return_state != 7) {
            if (m_stage_screen != nullptr) {
                m_stage_screen->SetHoldBack(true);
                if (IsHidden(m_stage_screen))
                    m_stage_screen->Show();
            }
        } else if (m_stage_screen != nullptr && !IsHidden(m_stage_screen)) {
            m_stage_screen->SetState(GameForm::HIDDEN);
        }
    } else {
        // The following page is made visible ahead of its turn, while its state stays HIDDEN, so
        // that it already lies beneath the current one.
        GameForm* next = m_comics_queue.front();
        next->SetState(GameForm::HIDDEN);
        next->SetVisible(true);
    }
}

void GameLogic::EnterLevelDialogue()
{
    const LevelRecord* level = m_current_level;
    // Keyed by the level's textId and not by the dialogue, so two levels that share a dialogue
    // each play it once.
    if (level == nullptr || level->dialogId.empty()
        || (CurrentProfile != nullptr && CurrentProfile->m_dialogs_shown[level->textId])) {
        SetState(3);
        return;
    }
    CloseOverlays();
    if (m_game_screen != nullptr && !IsHidden(m_game_screen))
        m_game_screen->Hide();
    ShowStageScreenForDialogue();
    ShowDialogue(level->dialogId);
}

void GameLogic::ShowStageScreenForDialogue()
{
    // A stage screen that is already up keeps its current animation; only a hidden one is set to
    // the current stage first.
    if (m_stage_screen == nullptr || !IsHidden(m_stage_screen))
        return;
    m_stage_screen->PlayAnimation("stage_" + std::to_string(GetStageIndex()));
    m_stage_screen->Show();
}

void GameLogic::UpdateLevelDialogue()
{
    if (IsDialogShown())
        return;
    if (m_stage_screen != nullptr) {
        // Called on every update after the dialogue closes, until no page turn is running. Only
        // then is the dialogue recorded as shown, so one broken off earlier will play again.
        m_stage_screen->TurnPage();
        if (m_stage_screen->IsPageTurnRunning())
            return;
    }
    if (m_current_level != nullptr && CurrentProfile != nullptr)
        CurrentProfile->m_dialogs_shown[m_current_level->textId] = true;
    if (m_stage_screen != nullptr) {
        if (IsHidden(m_stage_screen))
            m_stage_screen->Show();
        m_stage_screen->SetState(GameForm::WORKING);
    }
    // True only for the first level of the furthest stage. With progress 2, stage 2 at level 0
    // goes to 12, while stage 1 at level 0 goes to 3.
    const bool opensStage = m_current_stage != nullptr && GetLevelIndex() == 0 && CurrentProfile != nullptr
        && GetStageIndex() == CurrentProfile->m_stage_progress;
    if (opensStage) {
        SetState(12);
        // Left by EnterLevelResult when the previous stage was finished; it is empty when there is
        // nothing to unveil.
        if (!m_pending_stage_animation.empty()) {
            if (cSoundManager::Exists())
                cSoundManager::Instance()->Play(m_stage_photo_sound, SoundLoop::Once);
            if (m_stage_screen != nullptr) {
                m_stage_screen->SetProperty("last_location", "true");
                m_stage_screen->PlayAnimation(m_pending_stage_animation);
                m_stage_screen->Update();
            }
        }
    } else {
        SetState(3);
    }
    PlayShopMusic();
}

void GameLogic::UpdateDialogueWait()
{
    if (!IsDialogShown())
        SetState(m_return_state);
}

void GameLogic::EnterFinalDialogue()
{
    // The state is already 6 when CloseOverlays runs, so that call only hides the forms and does
    // not jump to m_return_state.
    m_return_state = 21;
    m_state = 6;
    CloseOverlays();
    ShowStageScreenForDialogue();
    ShowDialogue("dialog_66");
}

void GameLogic::EnterFinalComics()
{
    // Set before the pages are queued, because EnterComics and UpdateComics both test for 7: the
    // first to skip the minigame, the second to keep the stage screen hidden behind the last page.
    m_return_state = 7;
    PlayComics({ "gui\\comics\\comics_7\\comics_7_0", "gui\\comics\\comics_7\\comics_7_1", kCredits });
}

void GameLogic::UpdateMinigame()
{
    // A minigame's help has no minimum time here: the first fresh press closes it.
    if (IsHintShown() && FreshPress())
        CloseOverlays();
    if (m_sub_form != nullptr && m_sub_form->IsVisible())
        return;
    CloseOverlays();
    GameForm* game = m_sub_form;
    m_sub_form = nullptr;
    // Leaving for the main menu, or having no game at all, skips the closing dialogue and the
    // saved return states.
    if (game == nullptr || game->GetProperty("to_main_menu") == "true") {
        delete game;
        SetState(7);
        return;
    }
    m_state = 32;
    // The closing dialogue lacks the "b_" of the opening one. The name is read from the form, so
    // the delete has to come last.
    ShowDialogue("dialog_" + game->GetName());
    delete game;
}

void GameLogic::UpdateMinigameOutro()
{
    if (IsDialogShown())
        return;
    // Undoes the stacking from StartMinigame. The first slot must be used before it is overwritten
    // with the second.
    m_state = m_return_state;
    m_return_state = m_second_return_state;
}

void GameLogic::UpdateMinigameIntro()
{
    if (IsDialogShown())
        return;
    // The minigame form is shown only now, so it cannot be played while the opening dialogue is
    // still up.
    SetState(31);
    if (m_sub_form != nullptr) {
        m_sub_form->Show();
        m_sub_form->Update();
    }
}
