/*
 * Passes the journal's buttons on to the game logic as state changes and looks after the trophy
 * room. Opening the room hands it the newly won trophy before showing it. Suspending and resuming
 * work as a pair: one stores the room's form state, the other puts it back.
 */
#include "game/screens/StageScreen.h"

#include "engine/core/cConfig.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePanel.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/TrophyScreen.h"

StageScreen::StageScreen(GameLogic* owner)
    : GameFadedWindow("StageScreen", nullptr)
    , m_owner(owner)
{
    GetProperties().BindValue<bool>("last_location", &m_last_location);
    m_trophy_screen = new TrophyScreen();
    // Without a layout nothing hides it yet.
    SetState(HIDDEN);
}

// The trophy room lives in the window tree like the journal itself.
StageScreen::~StageScreen() = default;

void StageScreen::OnPlayClick(GUIWindow*)
{
    // The profile is saved before the state changes, and also when there is no owner.
    GameFramework::ProfileManager::Instance()->Save();
    if (m_owner)
        m_owner->SetState(4);
}

void StageScreen::OnBackClick(GUIWindow*)
{
    if (m_owner)
        m_owner->SetState(7);
}

void StageScreen::OpenTrophyRoom()
{
    m_trophy_screen->SetMoveToFront(false);
    // Must come before Show, which reads the property and queues the name for its reveal.
    m_trophy_screen->SetProperty("add_trophy", cConfig::Instance()->GetValue("trophy"));
    m_trophy_screen->Show();
    m_trophy_screen->Update();
    if (GamePanel::Exists())
        GamePanel::Instance()->ClosePopups();
}

void StageScreen::SuspendTrophyScreen()
{
    // A room already hidden is left alone, so a second call can't replace the stored state with
    // the 5 set below.
    if (!m_trophy_screen->IsVisible())
        return;
    m_trophy_screen->SetVisible(false);
    // Read before SetState overwrites it.
    m_trophy_form_state = m_trophy_screen->GetState();
    m_trophy_screen->SetState(5);
    m_trophy_suspended = true;
}

void StageScreen::ResumeTrophyScreen()
{
    // Only a room hidden by the suspend comes back; one that was not shown then stays as it is.
    if (!m_trophy_suspended)
        return;
    m_trophy_screen->SetVisible(true);
    m_trophy_screen->SetState(m_trophy_form_state);
    m_trophy_suspended = false;
}
