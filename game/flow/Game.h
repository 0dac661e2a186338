#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameBase.h"

#include <vector>

class GUIWindow;
class MainMenu;

namespace GameFramework {
class GameLogoWindow;
class GameState;
}

// The game root: prepares the GUI, keeps the game's sounds and chip forms loaded for the whole
// run, gives the profile manager the game's player files, makes the layer windows the board and
// the panel draw into, and enters the menu state.
class Game : public GameFramework::GameBase
{
public:
    // Runs Init.
    Game();
    // The states go first, then the held forms and sounds; no window is touched, since the
    // window tree is deleted before the game.
    ~Game() override;

    void Init() override;
    void Update(float dt) override;

    GameFramework::GameState* GetMenuState() const { return m_menu_state.Get(); }
    GameFramework::GameState* GetStageFlow() const { return m_stage_flow.Get(); }
    const std::vector<cResourcePtr<cSoundResource>>& GetPreloadedSounds() const { return m_preloaded_sounds; }
    const std::vector<cResourcePtr<GUIFormResource>>& GetPreloadedForms() const { return m_preloaded_forms; }
    MainMenu* GetMainMenu() const { return m_main_menu; }
    GameFramework::GameLogoWindow* GetLogoWindow() const { return m_logo_window; }

    // The main menu's start button: the menu fades out, then fires "on_start_game", which makes
    // the stage flow the current state.
    void OnNewGame(GUIWindow*);
    void OnStartGame(GUIWindow*);

private:
    std::vector<cResourcePtr<GUIFormResource>> m_preloaded_forms;
    std::vector<cResourcePtr<cSoundResource>> m_preloaded_sounds;
    cSharedPtr<GameFramework::GameState> m_menu_state;
    cSharedPtr<GameFramework::GameState> m_stage_flow;
    // Windows of the tree, not owned.
    MainMenu* m_main_menu { nullptr };
    GameFramework::GameLogoWindow* m_logo_window { nullptr };
};

// The one game object; it joins the singleton registry after every singleton its Init made.
class theGame final : public Game, public Singletone<theGame>
{
public:
    theGame();
    ~theGame() override;
};
