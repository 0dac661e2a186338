#pragma once

#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameState.h"

#include <list>
#include <string>
#include <vector>

class ComicsForm;
class CompleteScreen;
class Connection;
class DialogScreen;
class GameScreen;
class GUIWindow;
class OrvalescaShop;
class StageScreen;
struct LevelRecord;
struct StageRecord;

namespace GameFramework {
class GameForm;
}

// The stage flow: the top-level game state between the main menu and the main menu. A small
// machine of numbered states runs the journal, the shop, the story, a level on the play screen,
// its results, the trophy room and the tutorial hints; screens and the panel ask for a state by
// number. SetState runs the old state's leave action and the new one's entry action; Update
// runs the current state's frame.
class GameLogic : public GameFramework::GameState
{
public:
    // Kinds of tutorial hints; the profile keeps one shown flag per kind.
    static constexpr int kHintKinds = 28;
    // The prompt kind the board reports when it asks for none.
    static constexpr int kNoHint = 28;

    // Without an owner the flow switches nowhere when it leaves for the main menu.
    explicit GameLogic(
        const GameFramework::GameStateOwner& owner = {}, GameFramework::GameState* returnState = nullptr);
    // The screens live in the window tree and go with it; only what the flow made outside it
    // (a shown sub-form, queued comics pages) is deleted here, and only while the window
    // manager still stands.
    ~GameLogic() override;

    void Update(float dt) override;
    void Enter() override;
    void Leave() override;

    // Setting the current state again does nothing but reopen the trophy room in 22.
    virtual void SetState(int state);
    int GetState() const { return m_state; }
    int GetReturnState() const { return m_return_state; }

    // The queries and calls below are virtual so that a screen's tests can stand in for the flow.
    virtual void SelectStage(int index);
    // The level count of the current stage; 0 leaves no level current.
    virtual int SelectLevel(int index);
    virtual int GetStageIndex() const;
    virtual int GetLevelIndex() const;
    bool IsLastLevel() const;
    void GrantLevelGoods();
    const StageRecord* GetCurrentStage() const { return m_current_stage; }
    virtual const LevelRecord* GetCurrentLevel() const { return m_current_level; }

    bool IsTrophyScreenShown() const { return m_state == 22 || m_state == 24; }
    bool IsTrophyRoomVisible() const;
    bool IsTrophyScreenSuspended() const;
    void ReopenTrophyScreen();
    virtual bool IsDialogShown() const;
    virtual bool IsFadeShown() const;
    void ShakeScreen();
    void SetFade(bool show);

    // Marks the kind shown, shows its text and pointer, and times it in state 28 (but for the
    // swap lesson and the minigame helps, which keep the state).
    virtual void ShowTutorialHint(int kind, bool flag, const Vector3& position);
    void ShowHelp(const std::string& textId, const Vector3& position);
    virtual bool IsHintShown() const;
    virtual void CloseOverlays();

    void PlayComics(const std::vector<std::string>& layouts);
    // A hidden page, updated once; every page but the credits can be hurried by a click.
    ComicsForm* CreateComicsForm(const std::string& layout, bool endWithoutFade);
    void StartMinigame(const std::string& id);

    StageScreen* GetStageScreen() const { return m_stage_screen; }
    OrvalescaShop* GetShop() const { return m_shop; }
    GameScreen* GetGameScreen() const { return m_game_screen; }
    DialogScreen* GetDialogScreen() const { return m_dialog_screen; }
    CompleteScreen* GetCompleteScreen() const { return m_complete_screen; }
    GameFramework::GameForm* GetClickHereForm() const { return m_click_here_form; }
    GameFramework::GameForm* GetSubForm() const { return m_sub_form; }
    std::size_t GetQueuedComics() const { return m_comics_queue.size(); }
    GameFramework::GameForm* GetHelpForm() const { return m_help_form; }
    GameFramework::GameForm* GetFadeForm() const { return m_fade_form; }
    const std::string& GetPendingStageAnimation() const { return m_pending_stage_animation; }
    bool IsLevelPlayed() const { return m_level_played; }

    // A plain store of the state number, for the play screen's return from a prompt and the
    // states that change without leave or entry actions.
    void SetStateDirectly(int state) { m_state = state; }

protected:
    int m_state { 0 };

private:
    void LeaveAction(int old, int next);
    void EntryAction(int state);
    void EnterStageMap();
    void UpdateStageMap();
    void UpdateStageOpening();
    void UpdateToMainMenu();
    void LeaveToMainMenu();
    void EnterPlay();
    void EnterLeavePlay();
    void EnterTrophyRoom();
    void EnterSuspendTrophyRoom();
    void UpdateTrophyRoom();
    void UpdateStartLevel();
    void UpdateHideJournal();
    void UpdateFadeToPlay();
    void UpdatePageTurn();

    // Level end and progress.
    void EnterShop();
    void EnterLevelWon();
    void EnterResults();
    void UpdateResults();
    void EnterLevelResult();
    void EnterBackToJournal();
    void UpdateBackToJournal();

    // The story: comics, dialogues and minigames.
    void EnterComics();
    void UpdateComics();
    void EnterLevelDialogue();
    void UpdateLevelDialogue();
    void UpdateDialogueWait();
    void EnterFinalDialogue();
    void EnterFinalComics();
    void UpdateMinigame();
    void UpdateMinigameOutro();
    void UpdateMinigameIntro();
    void ShowStageScreenForDialogue();

    void UpdateTimedHint(float dt);
    void PlaceHint(int kind, bool flag, const Vector3& position);
    void MoveHelpWhenCovering(GUIWindow* arrow, const Vector3& at, bool flat);
    void ShowClickHere(const Vector3& at);
    GUIWindow* HintChild(const char* name);

    bool IsReplay() const;
    void ShowOnTop(GameFramework::GameForm* form);
    void ShowDialogue(const std::string& id);
    void PlayShopMusic();
    void DeleteSubForms();
    bool FreshPress() const;
    bool StageScreenShown() const;

    GameFramework::GameState* m_return_game_state { nullptr };
    int m_previous_state { 0 };
    int m_return_state { 0 };
    int m_second_return_state { 0 };
    StageScreen* m_stage_screen { nullptr };
    OrvalescaShop* m_shop { nullptr };
    GameScreen* m_game_screen { nullptr };
    DialogScreen* m_dialog_screen { nullptr };
    CompleteScreen* m_complete_screen { nullptr };
    GameFramework::GameForm* m_click_here_form { nullptr };
    GameFramework::GameForm* m_help_form { nullptr };
    GameFramework::GameForm* m_fade_form { nullptr };
    Connection* m_hint_connection { nullptr };
    cResourcePtr<cSoundResource> m_stage_photo_sound;
    std::list<GameFramework::GameForm*> m_comics_queue;
    GameFramework::GameForm* m_sub_form { nullptr };
    const StageRecord* m_current_stage { nullptr };
    const LevelRecord* m_current_level { nullptr };
    std::string m_pending_stage_animation;
    float m_hint_timer { 0.0f };
    bool m_level_played { false };
    bool m_entering { false };
    bool m_select_last_stage { false };
    bool m_replay { false };
    std::vector<std::string> m_missing_reported;
};
