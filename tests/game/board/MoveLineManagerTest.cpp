/*
 * Checks how empty cells are refilled: chips slide down towards the gaps, new ones start at a root
 * cell above the column, and their colours are chosen so that no run appears. Refill gives chips
 * their new cells at once and lists those cells in movers, while the chips' positions catch up
 * over the following steps. The tests therefore look at cells right after Refill and at positions
 * only once the board has come to rest.
 */
#include "game/board/MoveLineManager.h"
#include "engine/core/Random.h"
#include "game/board/LinkManager.h"
#include "tests/game/board/ChipFixture.h"

#include <cmath>
#include <vector>

namespace {

class MoveLineManagerTest : public ChipFixture
{
protected:
    static Cell* At(int index) { return CellManager::Instance()->FindCell(index); }
    // Refill and frames of 20 ms until no playable cell is empty and every chip rests.
    bool RefillUntilQuiet(int limit = 400)
    {
        // One round is refill, step, then new board flags; the flags must be updated before they
        // are read, or the loop would judge the board of the round before. The default limit of
        // 400 rounds is 8 seconds of game time.
        std::vector<Cell*> movers;
        for (int frame = 0; frame < limit; ++frame) {
            movers.clear();
            MoveLineManager::Instance()->Refill(movers);
            Step(20);
            CellManager::Instance()->UpdateBoardFlags();
            if (!CellManager::Instance()->IsAnyCellEmpty() && ChipManager::Instance()->m_all_idle)
                return true;
        }
        return false;
    }
};

TEST_F(MoveLineManagerTest, AnEmptiedBottomFallsInOneStepAndNewChipsQueueBehind)
{
    // One column of six, row 0 at the top; the root above it is cell 6.
    BuildLevel("board grid 1 6\nat 0 0 k\n");
    const MoveLineManager* lines = MoveLineManager::Instance();
    // A single column has a single root and so one spawn record. Its step is the offset between
    // waiting new chips, so it must not be close to zero or they would lie on top of each other.
    ASSERT_EQ(lines->GetSpawnRecords().size(), 1u);
    const SpawnRecord& record = lines->GetSpawnRecords().front();
    EXPECT_EQ(record.root->cell, At(6));
    EXPECT_GT(std::fabs(record.step.y), 1.0f);
    std::vector<Chip*> chips;
    // Colours alternate between 1 and 2, so the column holds no run.
    for (int i = 0; i < 6; ++i)
        chips.push_back(Spawn(At(i), i % 2 + 1));
    // Removes the chips of cells 4 and 5. The other four each have two free places to fall, so the
    // chip of cell i ends on i + 2 after one call.
    constexpr int k = 2;
    for (int i = 6 - k; i < 6; ++i)
        chips[static_cast<std::size_t>(i)]->RemoveFromBoard();

    std::vector<Cell*> movers;
    MoveLineManager::Instance()->Refill(movers);
    // Lowest first: the four old chips, then the new ones from the root outwards.
    ASSERT_EQ(movers.size(), 6u);
    // All six cells receive a chip, so movers runs from cell 5 up to cell 0.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(movers[static_cast<std::size_t>(i)], At(5 - i)) << i;
    for (int i = 0; i < 6 - k; ++i) {
        EXPECT_EQ(chips[static_cast<std::size_t>(i)]->GetCell(), At(i + k)) << i;
        EXPECT_EQ(chips[static_cast<std::size_t>(i)]->GetStateId(), kChipStateMove) << i;
    }
    // The two new chips go to cells 1 and 0. The first waits at the root position and the second
    // one step further out, so they enter in a line; the first is still hidden at this point.
    const Chip* first = At(1)->GetChip();
    const Chip* second = At(0)->GetChip();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_NEAR(first->GetPosition().y, record.root_position.y, 0.01f);
    EXPECT_NEAR(second->GetPosition().y, record.root_position.y + record.step.y, 0.01f);
    // A second refill in the same frame finds nothing to do.
    movers.clear();
    MoveLineManager::Instance()->Refill(movers);
    EXPECT_TRUE(movers.empty());

    ASSERT_TRUE(RefillUntilQuiet());
    for (int i = 0; i < 6; ++i) {
        const Chip* chip = At(i)->GetChip();
        ASSERT_NE(chip, nullptr) << i;
        EXPECT_TRUE(chip->IsVisible()) << i;
        EXPECT_NEAR(chip->GetPosition().y, At(i)->GetY(), 0.01f) << i;
    }
    // The root is the place where chips come in, not a place to rest.
    EXPECT_EQ(At(6)->GetChip(), nullptr);
}

TEST_F(MoveLineManagerTest, ABusyChipStopsItsTreeAndSpawningOffStopsEverything)
{
    BuildLevel("board grid 1 4\nat 0 0 k\n");
    std::vector<Chip*> chips;
    for (int i = 0; i < 4; ++i)
        chips.push_back(Spawn(At(i), i % 2 + 1));
    chips[3]->RemoveFromBoard();
    // The scoring chip on cell 2 stands between the gap on cell 3 and the rest. It cannot fall
    // itself and holds back the chip above it, and no new chip is made.
    chips[2]->StartScore();
    std::vector<Cell*> movers;
    MoveLineManager::Instance()->Refill(movers);
    EXPECT_TRUE(movers.empty());
    EXPECT_EQ(At(3)->GetChip(), nullptr);
    EXPECT_EQ(chips[1]->GetCell(), At(1));

    BuildLevel("board grid 1 4\nat 0 0 k\n");
    chips.clear();
    for (int i = 0; i < 4; ++i)
        chips.push_back(Spawn(At(i), i % 2 + 1));
    chips[3]->RemoveFromBoard();
    // The switch stops falling as well as spawning: chip 2 stays put above the gap and has not
    // even entered a moving state.
    ChipManager::Instance()->m_spawning_enabled = false;
    MoveLineManager::Instance()->Refill(movers);
    EXPECT_TRUE(movers.empty());
    EXPECT_EQ(At(3)->GetChip(), nullptr);
    EXPECT_EQ(chips[2]->GetCell(), At(2));
    EXPECT_EQ(chips[2]->GetStateId(), kChipStateNone);
}

TEST_F(MoveLineManagerTest, APlayableRootStaysEmpty)
{
    BuildLevel("board grid 2 3\nat 0 0 k\n");
    LevelData data = m_level;
    // Cells 6 and 7 are the roots of the two columns.
    data.cells[6].kind = 0;
    BuildLevel(data);
    ASSERT_TRUE(At(6)->IsPlayable());
    // Runs a fixed 4 seconds instead of waiting for quiet, since the playable root stays empty and
    // the no-empty-cell condition could not become true.
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<Cell*> movers;
        MoveLineManager::Instance()->Refill(movers);
        Step(20);
    }
    EXPECT_EQ(At(6)->GetChip(), nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(At(i)->GetChip(), nullptr) << i;
    CellManager::Instance()->UpdateBoardFlags();
    EXPECT_TRUE(CellManager::Instance()->IsAnyCellEmpty());
}

TEST_F(MoveLineManagerTest, ARefillFromEmptyLeavesNoRun)
{
    for (std::uint32_t state = 0; state < 24; ++state) {
        BuildLevel("board grid 7 7\nat 3 3 k\n");
        // The random state is set after the build, so each refill starts from a known one: 1,
        // 7920, 15839 and so on. A failure prints its number and can be repeated.
        RandomSetState(state * 7919u + 1u);
        ASSERT_TRUE(RefillUntilQuiet()) << state;
        EXPECT_EQ(LinkManager::Instance()->CountMatches(false), 0) << state;
    }
}

TEST_F(MoveLineManagerTest, ChooseColourAvoidsRunsAndFallsBackToAnyColour)
{
    BuildLevel("board grid 5 1\nat 0 0 k\n");
    // Cell 2 between pairs: red, red on the left, blue, blue on the right.
    Spawn(At(0), 0);
    Spawn(At(1), 0);
    Spawn(At(3), 1);
    Spawn(At(4), 1);
    // The choice is random, so it is drawn fifty times. Colours 0 and 1 would each complete a run
    // of three on cell 2, which leaves 2 to 4.
    for (int i = 0; i < 50; ++i) {
        const int colour = MoveLineManager::Instance()->ChooseColour(At(2));
        EXPECT_TRUE(colour >= 2 && colour <= 4) << colour;
    }
}

} // namespace
