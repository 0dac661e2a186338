#pragma once

// Chips on a small board: a current profile, an empty chip pool over a level-writer grid
// whose level allows no extras (so spawned chips come plain), and helpers that spawn chips
// and step frames until a chip settles.

#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <vector>

class ChipFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        CurrentProfile = &m_profile;
        // Time and mana enough that neither the clock nor a full flask shows in a test.
        LevelRecord level;
        level.time = 600.0f;
        level.mana = 1000.0f;
        BuildLevel("board grid 6 3\nat 5 2 k\n", level);
        GamePanel::Instance()->StartLevel(level);
    }

    void TearDown() override
    {
        CurrentProfile = nullptr;
        BoardFixture::TearDown();
    }

    // Playable cells without a key of the level's own; a cell's index is its record's.
    std::vector<Cell*> PlainCells() const
    {
        std::vector<Cell*> cells;
        const std::vector<Cell*>& all = CellManager::Instance()->GetCells();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i]->IsPlayable() && m_level.cells[i].key == 0)
                cells.push_back(all[i]);
        }
        return cells;
    }

    static Chip* Spawn(Cell* cell, int colour)
    {
        const float at[2] { cell->GetX(), cell->GetY() };
        return ChipManager::Instance()->SpawnChip(cell, at, colour);
    }

    // Attributes after the spawn, as the developer keys set them.
    static void Give(Chip* chip, int index, int value)
    {
        chip->SetAttribute(index, value);
        chip->Refresh();
    }

    // Frames of `ms` until the chip's state is no longer `state`; false after `limit` frames.
    bool StepWhile(const Chip* chip, int state, std::uint32_t ms = 10, int limit = 500)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (chip->GetStateId() != state)
                return true;
            Step(ms);
        }
        return chip->GetStateId() != state;
    }

    Profile m_profile;
};
