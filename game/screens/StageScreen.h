#pragma once

#include "game/framework/GameFadedWindow.h"

class GameLogic;
class TrophyScreen;

// The journal between levels. So far without a page of its own: it holds the trophy room and
// hands it over to the stage flow, keeps the values the flow sets on it ("medal_grant",
// "last_location", the hold-back flag), and turns no page.
class StageScreen final : public GameFramework::GameFadedWindow
{
public:
    explicit StageScreen(GameLogic* owner);
    ~StageScreen() override;

    void TurnPage() {}
    void UpdateStageCards() {}
    void SelectLastStage() {}
    void OnPlayClick(GUIWindow*);
    void OnBackClick(GUIWindow*);

    void OpenTrophyRoom();
    // Hides a shown trophy room and keeps it still until it is resumed.
    void SuspendTrophyScreen();
    void ResumeTrophyScreen();
    bool IsTrophyScreenSuspended() const { return m_trophy_suspended; }
    TrophyScreen* GetTrophyScreen() const { return m_trophy_screen; }

    // 0 to 5 while a page turns; no page turns yet, so it stands past the wait for TurnPage.
    int GetPageTurnPhase() const { return m_page_turn_phase; }
    bool IsPageTurnRunning() const { return m_page_turn_running; }

    // While set the journal shows the stage before the newest one.
    bool m_hold_back { false };

private:
    GameLogic* m_owner { nullptr };
    TrophyScreen* m_trophy_screen { nullptr };
    int m_trophy_form_state { 0 };
    bool m_trophy_suspended { false };
    bool m_last_location { true };
    int m_page_turn_phase { 5 };
    bool m_page_turn_running { false };
};
