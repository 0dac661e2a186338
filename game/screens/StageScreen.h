#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameFadedWindow.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class GameLogic;
class NewspaperScreen;
class Profile;
class TrophyScreen;

// The journal between levels: six stage cards and drawings, a page per stage with a bookmark
// per level, the medal rows (time limits and coins) of the selected level, its picture and
// texts, the medals won per level and per stage, arrows to the newest stage and level, the
// newspaper and the trophy room. After a won level the stage flow can have it grant the medal
// and turn the page ("medal_grant" before Show, then TurnPage).
class StageScreen final : public GameFramework::GameFadedWindow
{
public:
    static constexpr int kStageCount = 6;
    static constexpr float kGrantPause = 0.5f;
    static constexpr float kPageFade = 0.75f;
    // Page-turn phases.
    enum PagePhase : int { GRANT_START = 0, GRANT_PLAYS = 1, PAUSE = 2, WAIT_TURN = 3, FADE_OUT = 4, FADE_IN = 5 };
    // A state with no step: the suspended trophy room does nothing in it.
    static constexpr int kSuspendedTrophyState = 5;

    explicit StageScreen(GameLogic* owner);
    // The trophy room and the newspapers stay in the window tree, which deletes them.
    ~StageScreen() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    void Show() override;

    void PrepareShow();
    void ShowStageMedalCounts(int stage);
    void UpdateStageCards();
    void SetLastLocation(const bool& value);
    void TurnPage();

    void SelectStage(int stage);
    void OnBookmarkClick(GUIWindow* bookmark);
    // The last level of the last completed stage.
    void SelectLastStage();

    void OpenTrophyRoom();
    void SuspendTrophyScreen();
    void ResumeTrophyScreen();
    bool IsTrophyScreenSuspended() const { return m_trophy_suspended; }

    void OnCardClick(GUIWindow* card);
    void OnDrawingClick(GUIWindow* drawing);
    void OnPlayClick(GUIWindow*);
    void OnTrophyClick(GUIWindow*);
    void OnBackClick(GUIWindow*);
    void OnNewspaperClick(GUIWindow*);

    // The journal shows the stage before the newest one at the next Show or UpdateStageCards.
    void SetHoldBack(bool hold) { m_hold_back = hold; }
    bool IsHoldBack() const { return m_hold_back; }
    bool IsPageTurnRunning() const { return m_page_turn; }
    int GetPagePhase() const { return m_page_phase; }
    const std::string& GetGrantAnimation() const { return m_grant_animation; }
    int GetSelectedBookmark() const { return m_selected_bookmark; }
    TrophyScreen* GetTrophyScreen() const { return m_trophy_screen; }
    const std::vector<NewspaperScreen*>& GetNewspapers() const { return m_newspapers; }

private:
    // The stage progress, or the stage before it while held back.
    int ShownStage() const;
    int LevelCount(int stage) const;
    void PageTurnStep(float dt);
    void FadeDiary(float alpha);
    void NewPage();
    void TurnPageStart();

    GameLogic* m_owner { nullptr };
    std::vector<int> m_level_counts { 4, 6, 9, 9, 13, 14 };
    std::array<GUIWindow*, kStageCount> m_cards {};
    std::array<GUIWindow*, kStageCount> m_drawings {};
    GUIWindow* m_journal_text { nullptr };
    GUIWindow* m_journal_date { nullptr };
    GUIWindow* m_newspaper_date { nullptr };
    std::vector<GUIWindow*> m_bronze;
    std::vector<GUIWindow*> m_silver;
    std::vector<GUIWindow*> m_gold;
    // No medal, bronze, silver, gold; stage i uses window i + 1.
    std::array<std::vector<GUIWindow*>, 4> m_medal_counts;
    std::vector<GUIWindow*> m_corner_bronze;
    std::vector<GUIWindow*> m_corner_silver;
    std::vector<GUIWindow*> m_corner_gold;
    std::vector<GUIWindow*> m_arrow_stage;
    std::vector<GUIWindow*> m_arrow_level;
    std::vector<GUIWindow*> m_diary;
    std::vector<GUIWindow*> m_bookmarks_out;
    std::vector<GUIWindow*> m_bookmarks_in;
    std::vector<GUIWindow*> m_bookmarks;
    std::vector<GUIWindow*> m_draw_arrows;
    std::map<std::string, GUIWindow*> m_level_pictures;
    int m_selected_bookmark { 0 };
    const Profile* m_profile { nullptr };
    bool m_last_location { true };
    bool m_hold_back { false };
    TrophyScreen* m_trophy_screen { nullptr };
    int m_trophy_state { 0 };
    bool m_trophy_suspended { false };
    std::vector<NewspaperScreen*> m_newspapers;
    bool m_page_turn { false };
    int m_page_phase { GRANT_START };
    float m_page_timer { 0.0f };
    std::string m_grant_animation;
    cResourcePtr<cSoundResource> m_page_sound;
    cResourcePtr<cSoundResource> m_medal_sound;
};
