#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/GameMainMenu.h"

#include <array>
#include <cstdint>
#include <map>

class ComicsForm;
class GameLogic;
class HelpWindow;

// The game's main menu: the top ten written into the records screen and a notice when it
// changed, the "records" trophy, blinking eyes, the help pages from the options, a fade-out
// before play ("on_start_game" once it has played), and a hidden walk of the cursor over four
// areas of the picture that opens the credits.
class MainMenu : public GameFramework::GameMainMenu
{
public:
    static constexpr std::size_t kHotAreas = 4;
    static constexpr int kLapsToCredits = 3;

    explicit MainMenu(GameFramework::GameState* ownerState);
    ~MainMenu() override;

    void Show() override;
    bool Update() override;

    // Writes the top ten into the records screen; false, changing nothing, when it is the one
    // written last.
    bool UpdateRecords();
    void FadeToGame();
    void ShowHelp(GUIWindow* = nullptr);

    void SetLogic(GameLogic* logic) { m_logic = logic; }
    GameLogic* GetLogic() const { return m_logic; }
    ComicsForm* GetCredits() const { return m_credits; }
    GameFramework::GameMenuBase* GetFade() const { return m_fade; }
    HelpWindow* GetHelp() const { return m_help; }
    GUIWindow* GetEyes() const { return m_eyes; }
    bool IsLeaving() const { return m_leaving; }
    float GetBlinkTimer() const { return m_blink_timer; }
    int GetLaps() const { return m_laps; }
    int GetStep() const { return m_step; }

private:
    void OnRecordsReturn(GUIWindow*);
    void UpdateEyes(float dt);
    void UpdateCursorWalk();
    // The first hot area whose box holds the cursor, bounds included; -1 over none.
    int AreaUnderCursor() const;
    void ResetWalk();
    void OpenCredits();

    float m_blink_timer { 0.0f };
    GUIWindow* m_eyes { nullptr };
    HelpWindow* m_help { nullptr };
    std::multimap<std::int32_t, WString> m_shown_top_ten;
    ComicsForm* m_credits { nullptr };
    GameFramework::GameMenuBase* m_fade { nullptr };
    GameLogic* m_logic { nullptr };
    Handler& m_on_start_game;
    bool m_leaving { false };
    std::array<GUIWindow*, kHotAreas> m_hot_areas {};
    int m_laps { 0 };
    int m_step { 0 };
    int m_last_area { 0 };
};
