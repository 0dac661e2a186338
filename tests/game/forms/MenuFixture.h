#pragma once

// The whole game object on the build's data, from a fresh per-user folder: the logo over the
// main menu, which asks for a first name. Helpers put the menu in front with given players.

#include "game/flow/Game.h"
#include "tests/game/forms/FormFixture.h"

#include <SDL.h>

#include <initializer_list>
#include <string>

class MainMenu;

namespace GameFramework {
class GameEnterName;
class ProfileList;
}

class MenuFixture : public FormFixture
{
public:
    // The GUI's frame, then the game's states, as the program's update step runs them.
    void Frame() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the game; the player files of earlier tests are gone first.
    theGame* StartGame();
    // The game with these players (the last one current), the logo and the prompt gone.
    theGame* StartWithPlayers(std::initializer_list<const char16_t*> names);

    void PressKey(SDL_Scancode key);
    void Type(const char* text);
    bool IsShown(const GUIWindow* window) const;

    MainMenu* Menu() const;
    GameFramework::ProfileList* Players() const;
    GameFramework::GameEnterName* Prompt() const;
};
