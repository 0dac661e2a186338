#include "engine/core/Random.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/game/board/ChipFixture.h"

#include <string>
#include <vector>

namespace {

// Four colours in rows of period two: no swap anywhere lines up three.
constexpr const char* kNoMoveGrid = "board grid 4 4\n"
                                    "at 0 0 1k\nat 1 0 2\nat 2 0 3\nat 3 0 4\n"
                                    "at 0 1 3\nat 1 1 4\nat 2 1 1\nat 3 1 2\n"
                                    "at 0 2 1\nat 1 2 2\nat 2 2 3\nat 3 2 4\n"
                                    "at 0 3 3\nat 1 3 4\nat 2 3 1\nat 3 3 2\n";

// What a chip pays when its score starts.
int PointsOf(const Chip& chip)
{
    if (chip.GetAttribute(kChipIce) != 0 || chip.GetAttribute(kChipColour) == kChipStone
        || chip.GetAttribute(kChipTough) == 1)
        return 1000;
    return chip.GetAttribute(kChipKey) != 0 ? 100 : 10;
}

// The board as the play screen drives it, with the turn controller's part done here: refill
// while a cell is empty, and once every chip rests, mark and score the runs.
class BoardPlayTest : public ChipFixture
{
protected:
    // One frame; true when the board is quiet: full, every chip idle, no run left.
    bool Frame()
    {
        CellManager* cells = CellManager::Instance();
        cells->UpdateBoardFlags();
        if (cells->IsAnyCellEmpty()) {
            m_movers.clear();
            MoveLineManager::Instance()->Refill(m_movers);
        }
        Step(20);
        // Chips the frame removed leave their cells empty only now.
        cells->UpdateBoardFlags();
        if (cells->IsAnyCellEmpty() || !ChipManager::Instance()->m_all_idle
            || !ChipManager::Instance()->m_running_explosions.empty())
            return false;
        LinkManager* links = LinkManager::Instance();
        if (links->CountMatches(false) == 0)
            return true;
        links->CountMatches(true);
        for (const Cell* cell : cells->GetCells()) {
            const Chip* chip = cell->GetChip();
            if (chip != nullptr && chip->IsMarked() && chip->GetStateId() != kChipStateScore)
                m_expected_score += PointsOf(*chip);
        }
        links->ScoreMatchedChips();
        ++m_scorings;
        for (Cell* cell : cells->GetCells())
            cell->m_swapped = false;
        return false;
    }
    bool RunUntilQuiet(int limit = 3000)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (Frame())
                return true;
        }
        return false;
    }
    // The swap the player would make: exchange, then animate when it makes a run.
    bool SwapAlong(Connection* connection)
    {
        Cell* a = connection->GetCell(0);
        Cell* b = connection->GetCell(1);
        a->SwapChips(b);
        LinkManager* links = LinkManager::Instance();
        if (links->CountMatchesAt(a, false) == 0 && links->CountMatchesAt(b, false) == 0) {
            a->SwapChips(b);
            return false;
        }
        a->StartSwap(connection);
        return true;
    }

    std::vector<Cell*> m_movers;
    int m_expected_score { 0 };
    int m_scorings { 0 };
};

TEST_F(BoardPlayTest, SampleLevelsFillSwapCascadeDetonateAndReshuffle)
{
    const std::vector<StageRecord>& stages = GameLogicConfig::Instance()->m_stages;
    ASSERT_FALSE(stages.empty());
    std::vector<LevelRecord> samples { stages.front().levels.front(), stages.back().levels.back() };
    for (const LevelRecord& record : samples) {
        SCOPED_TRACE(record.fileName);
        const cResourcePtr<LevelResource> level("levels\\" + record.fileName);
        ASSERT_TRUE(level);
        BuildLevel(level->GetData(), record);
        GamePanel::Instance()->m_score = 0;
        m_expected_score = 0;
        m_scorings = 0;

        // From empty; a fresh board holds no run, so nothing is scored.
        ASSERT_TRUE(RunUntilQuiet());
        EXPECT_EQ(m_scorings, 0);
        EXPECT_EQ(GamePanel::Instance()->m_score, 0);

        // A few swaps, each with its cascade.
        for (int move = 0; move < 3; ++move) {
            LinkManager* links = LinkManager::Instance();
            if (links->NoMoreMoves()) {
                ChipManager::Instance()->Reshuffle(1);
                ASSERT_TRUE(RunUntilQuiet());
                continue;
            }
            Connection* hint = links->GetHintConnection();
            ASSERT_NE(hint, nullptr);
            const int before = m_scorings;
            ASSERT_TRUE(SwapAlong(hint));
            ASSERT_TRUE(RunUntilQuiet());
            EXPECT_GT(m_scorings, before);
        }
        EXPECT_GT(m_expected_score, 0);
        EXPECT_EQ(GamePanel::Instance()->m_score, m_expected_score);

        // A bomb on a chip in the middle goes off when the chip is scored.
        m_profile.m_upgrades[0].level = 4;
        Chip* bomb = nullptr;
        for (Cell* cell : CellManager::Instance()->GetCells()) {
            Chip* chip = cell->GetChip();
            if (chip != nullptr && chip->GetAttribute(kChipColour) < kChipColourCount
                && chip->GetAttribute(kChipIce) == 0
                && (bomb == nullptr || cell->GetNeighbours().size() > bomb->GetCell()->GetNeighbours().size()))
                bomb = chip;
        }
        ASSERT_NE(bomb, nullptr);
        Give(bomb, kChipBomb, 1);
        const int scoreBefore = GamePanel::Instance()->m_score;
        bomb->SetMarked(true);
        bomb->StartScore();
        bool exploded = false;
        for (int frame = 0; frame < 3000; ++frame) {
            exploded = exploded || !ChipManager::Instance()->m_running_explosions.empty();
            if (Frame())
                break;
        }
        EXPECT_TRUE(exploded);
        // The bomb's own chip and at least one neighbour within 170 units.
        EXPECT_GE(GamePanel::Instance()->m_score - scoreBefore, 20);
        m_profile.m_upgrades[0].level = 0;
    }
}

TEST_F(BoardPlayTest, ABoardWithoutMovesIsReshuffledAndRefilled)
{
    BuildLevel(kNoMoveGrid);
    ASSERT_TRUE(RunUntilQuiet());
    LinkManager* links = LinkManager::Instance();
    EXPECT_TRUE(links->NoMoreMoves());
    EXPECT_EQ(links->GetHintConnection(), nullptr);
    std::vector<int> colours;
    for (const Cell* cell : CellManager::Instance()->GetCells()) {
        if (cell->GetChip() != nullptr)
            colours.push_back(cell->GetColour());
    }
    ASSERT_EQ(colours.size(), 16u);

    ChipManager::Instance()->Reshuffle(1);
    ASSERT_TRUE(RunUntilQuiet());
    std::vector<int> after;
    int keys = 0;
    for (const Cell* cell : CellManager::Instance()->GetCells()) {
        if (cell->GetChip() != nullptr) {
            after.push_back(cell->GetColour());
            keys += cell->GetChip()->GetAttribute(kChipKey);
        }
    }
    // Runs the new places made were scored and refilled; the board is full again.
    EXPECT_EQ(after.size(), 16u);
    EXPECT_TRUE(ChipManager::Instance()->m_reshuffle_queue.empty());
    EXPECT_LE(keys, 1);
}

} // namespace
