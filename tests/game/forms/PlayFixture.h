#pragma once

// The game object on the build's data with a fresh player, entered into the stage flow the
// way the main menu's start button does. Frames run as the program's update step runs them:
// input, the GUI, then the game object, then the drawing. The board's turn controller is not
// in the game yet, so BoardStep does its part of a frame (refill, scoring runs, reshuffling a
// board without moves) with the board's own calls, and HintSwap makes the link manager's hint
// swap as the player would; those two are the only places that stand in for it.

#include "tests/game/forms/FormFixture.h"

#include <string>

class GameLogic;
class GameScreen;
class theGame;

class PlayFixture : public FormFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game made, a profile of the name created and current.
    void StartGame(const char16_t* player = u"Tester");
    // One frame, with the board's missing turn controller.
    void Tick();
    void Ticks(int count);
    // A left press and release at the screen's centre, a frame each.
    void ClickMouse();
    // The left button goes down or up at the screen's centre, with a frame.
    void Mouse(bool down);
    // Frames until the test holds or the limit is reached; true when it held.
    template <class Test>
    bool TickUntil(Test test, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test())
                return true;
            Tick();
        }
        return test();
    }
    // Selects the hint connection's first cell, swaps it with the second and lets go, when the
    // swap lines up a run; false without a hint or when it does not.
    bool HintSwap();
    void BoardStep();

    GameLogic* Flow() const;
    GameScreen* Screen() const;

    theGame* m_game { nullptr };
    bool m_board_driven { true };
};
