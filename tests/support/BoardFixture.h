#pragma once

// A board on screen: the GUI offscreen (a 128 x 96 window over the 1024 x 768 view, so one
// pixel is 8 x 8 board units), the generated sample data as the build writes it, the game's
// configuration, the layer windows and the chip forms as the game object makes them, the chip
// manager, a clock that moves only when told and a random generator back at its start. Levels
// are built in the play screen's set-up order, with an empty chip pool and spawning on; frames
// step the board in the play screen's order.

#include "engine/gui/GUIFormResource.h"
#include "engine/resources/cResourcePtr.h"
#include "game/board/LevelData.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/engine/gui/GuiDisplayFixture.h"
#include "tests/support/FakeTimeSource.h"

#include <cstdint>
#include <string>
#include <vector>

class BoardFixture : public GuiDisplayFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The board of a level-writer description; a description the writer refuses fails the test.
    void BuildLevel(const std::string& description, const LevelRecord& level = {});
    void BuildLevel(const LevelData& data, const LevelRecord& level = {});
    // One frame of `ms` milliseconds: the clock moves, the frame clock ticks, the board steps.
    void Step(std::uint32_t ms);
    // The GUI's layers, then the connections, the effects, the chips and the explosions on top.
    void RenderBoard();

    testsupport::FakeTimeSource m_clock;
    LevelData m_level;
    std::vector<cResourcePtr<GUIFormResource>> m_forms;
};
