#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameBase.h"

#include <vector>

namespace GameFramework {
class GameState;
}

// The game root: prepares the GUI, keeps the game's sounds loaded for the whole run, gives
// the profile manager the game's player files and enters the menu state.
class Game : public GameFramework::GameBase
{
public:
    // Runs Init.
    Game();
    // The states go first, then the held sounds; no window is touched, since the window tree
    // is deleted before the game.
    ~Game() override;

    void Init() override;
    void Update(float dt) override;

    GameFramework::GameState* GetMenuState() const { return m_menu_state.Get(); }
    const std::vector<cResourcePtr<cSoundResource>>& GetPreloadedSounds() const { return m_preloaded_sounds; }

private:
    std::vector<cResourcePtr<cSoundResource>> m_preloaded_sounds;
    cSharedPtr<GameFramework::GameState> m_menu_state;
};

// The one game object; it joins the singleton registry after every singleton its Init made.
class theGame final : public Game, public Singletone<theGame>
{
public:
    theGame();
    ~theGame() override;
};
