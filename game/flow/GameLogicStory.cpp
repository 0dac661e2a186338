// The story parts of the stage flow: comics, dialogues and minigames. There are no comics
// pages, dialogues or minigame forms to show yet, so each state passes on as if its screen had
// ended at once.

#include "game/flow/GameLogic.h"

#include "engine/sound/cSoundSystem.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/Profile.h"
#include "game/screens/DialogScreen.h"
#include "game/screens/StageScreen.h"

using GameFramework::GameForm;

void GameLogic::PlayComics(const std::vector<std::string>&)
{
    SetState(2);
}

void GameLogic::StartMinigame(const std::string& id)
{
    if (id.empty())
        return;
    m_sub_form = nullptr;
}

void GameLogic::EnterComics()
{
    if (m_current_stage != nullptr && m_return_state != 7 && !m_current_stage->minigame.empty())
        StartMinigame(m_current_stage->minigame);
}

void GameLogic::UpdateComics()
{
    if (m_stage_screen != nullptr)
        m_stage_screen->SetProperty("last_location", "false");
    if (m_comics_queue.empty()) {
        if (CurrentProfile != nullptr)
            CurrentProfile->m_stage_entered = true;
        SetState(m_return_state);
        PlayShopMusic();
    }
}

void GameLogic::EnterLevelDialogue()
{
    SetState(3);
}

void GameLogic::UpdateLevelDialogue()
{}

void GameLogic::UpdateDialogueWait()
{
    if (!IsDialogShown())
        SetState(m_return_state);
}

void GameLogic::EnterFinalDialogue()
{
    m_return_state = 21;
    CloseOverlays();
    SetState(21);
}

void GameLogic::EnterFinalComics()
{
    m_return_state = 7;
    PlayComics({ "gui\\comics\\comics_7\\comics_7_0", "gui\\comics\\comics_7\\comics_7_1", "gui\\credits\\credits" });
}

void GameLogic::UpdateMinigame()
{}

void GameLogic::UpdateMinigameOutro()
{
    if (IsDialogShown())
        return;
    m_state = m_return_state;
    m_return_state = m_second_return_state;
}

void GameLogic::UpdateMinigameIntro()
{
    if (IsDialogShown())
        return;
    SetState(31);
    if (m_sub_form != nullptr) {
        m_sub_form->Show();
        m_sub_form->Update();
    }
}
