#pragma once

// The game object on the build's data with a fresh player, entered into the stage flow the
// way the main menu's start button does. Frames run as the program's update step runs them:
// input, the GUI, then the game object; the play screen runs the board. Input goes in as
// pushed SDL events only, so the board's turn controller takes the swaps as a player makes them.

#include "tests/game/forms/FormFixture.h"

#include <string>

class GameLogic;
class GameScreen;
class GUIWindow;
class theGame;

class PlayFixture : public FormFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game made, a profile of the name created and current.
    void StartGame(const char16_t* player = u"Tester");
    // One frame of the whole game (FormFixture's clicks and moves run these frames too).
    void Frame() override;
    void Tick() { Frame(); }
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
    // Clicks the link manager's hint: its first cell, then its second; false without a hint.
    bool HintSwap();
    // A click on the window's middle, as drawn last.
    void ClickWindow(const GUIWindow* window);
    // A dialogue, a comics page, a tutorial hint off the board or the shop in the way: clicked
    // through (the shop by its play button); true when something was. Minigames are not played: a journey marks them
    // solved.
    bool ClickThroughStory();
    // Frames, clicking through the story and the shop, until the test holds or the limit.
    template <class Test>
    bool ProceedUntil(Test test, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (test())
                return true;
            if (!ClickThroughStory())
                Tick();
        }
        return test();
    }

    GameLogic* Flow() const;
    GameScreen* Screen() const;

    theGame* m_game { nullptr };
};
