/*
 * Checks how runs of equal colours are counted along links, how counting marks chips and lights
 * connections, and how the search for a move and the paths along a link work on the same links.
 * Each test builds a small level from text, fills cells by index, then asks one Link about its own
 * line or the LinkManager about the whole board. A count is the number of chips joined to the
 * centre, so a run of three reads 2. Counting with true changes the board; where a test does both,
 * the read-only counts come first.
 */
#include "game/board/LinkManager.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/Link.h"
#include "game/board/Path.h"
#include "tests/game/board/ChipFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;

class LinkManagerTest : public ChipFixture
{
protected:
    // One chip per colour, on the cells of the board's index order; -1 leaves a cell empty.
    void Fill(const std::vector<int>& colours)
    {
        // Takes the cells by position in the list, so a colour list shorter than the board leaves
        // the remaining cells as they were, while a longer one would read past the end.
        const std::vector<Cell*>& cells = CellManager::Instance()->GetCells();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (colours[i] >= 0)
                Spawn(cells[i], colours[i]);
        }
    }
    static Cell* At(int index) { return CellManager::Instance()->FindCell(index); }
    static Chip* ChipAt(int index) { return At(index)->GetChip(); }
    // Follows the manager's own link order, in which rows come first: on the 3 x 3 grid below,
    // links 0 and 1 are rows 0 and 1. The index is not checked here.
    static Link* LinkAt(int index) { return LinkManager::Instance()->GetLinks()[static_cast<std::size_t>(index)]; }
    static bool Lit(int a, int b)
    {
        // A pair with no connection between them reads as unlit instead of failing, so a false
        // result does not prove that the connection exists.
        const Connection* connection = ConnectionManager::Instance()->Find(At(a), At(b));
        return connection != nullptr && connection->m_flash_timer > 0.0f;
    }
};

TEST_F(LinkManagerTest, RunsAlongAnOpenLinkCountFromEachCentreAndMarkOnce)
{
    // Row link first: cells 0 to 4; the key sits on the blue end.
    BuildLevel("board grid 5 1\nat 4 0 k\n");
    Fill({ kRed, kRed, kRed, kGreen, kBlue });
    Link* row = LinkAt(0);
    ASSERT_EQ(row->GetCells().size(), 5u);
    // The centre may be at either end or in the middle of the run; the two other reds are found in
    // both directions, so each gives 2.
    for (int centre = 0; centre < 3; ++centre)
        EXPECT_EQ(row->CountMatchesAt(At(centre), false), 2) << centre;
    EXPECT_EQ(row->CountMatchesAt(At(3), false), 0);
    // Without marking, each red counts the whole run again: 3 centres of 2 each make 6. The
    // manager's sum agrees because this board has no other run.
    EXPECT_EQ(row->CountMatches(false), 6);
    EXPECT_EQ(LinkManager::Instance()->CountMatches(false), 6);
    EXPECT_FALSE(ChipAt(0)->IsMarked());

    // With marking, the first red counts 2 and marks all three chips. The other two are then
    // marked centres on unswapped cells and add 0, so the total falls from 6 to 2.
    EXPECT_EQ(LinkManager::Instance()->CountMatches(true), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ChipAt(i)->IsMarked(), i < 3) << i;
    // Three chips have two connections between them, and just those flash; the one from the last
    // red to the green stays dark.
    EXPECT_TRUE(Lit(0, 1));
    EXPECT_TRUE(Lit(1, 2));
    EXPECT_FALSE(Lit(2, 3));
}

TEST_F(LinkManagerTest, BusyChipsAndStonesBreakRunsIceDoesNot)
{
    // For stoneAt and iceAt, -1 means that the board gets none. The expected value is the unmarked
    // sum over all centres, so an unbroken run of three gives 6 and a broken one 0.
    struct Case {
        const char* what;
        std::vector<int> colours;
        int stoneAt;
        int iceAt;
        bool busyLast;
        int expected;
    };
    // In each 0 case what is left is too short: a busy cell 2 leaves two reds, and a stone on cell
    // 2 splits five reds into two pairs.
    const std::vector<Case> cases {
        { "a busy third red", { kRed, kRed, kRed, kBlue, kGreen }, -1, -1, true, 0 },
        { "a stone between two pairs", { kRed, kRed, kRed, kRed, kRed }, 2, -1, false, 0 },
        { "an iced red in the run", { kRed, kRed, kRed, kBlue, kGreen }, -1, 1, false, 6 },
    };
    for (const Case& c : cases) {
        BuildLevel("board grid 5 1\nat 4 0 k\n");
        Fill(c.colours);
        if (c.stoneAt >= 0)
            Give(ChipAt(c.stoneAt), kChipColour, kChipStone);
        if (c.iceAt >= 0)
            Give(ChipAt(c.iceAt), kChipIce, 1);
        // Starting the unswap puts the chip of cell 2 in motion, which takes it out of matching
        // although its colour is unchanged.
        if (c.busyLast)
            At(2)->StartUnswap(ConnectionManager::Instance()->Find(At(2), At(3)));
        EXPECT_EQ(LinkAt(0)->CountMatches(false), c.expected) << c.what;
    }
}

TEST_F(LinkManagerTest, ClosedRingsRunAcrossTheClosingPoint)
{
    BuildLevel("board ring 1 4\nat 0 2 k\n");
    Link* ring = LinkAt(0);
    ASSERT_TRUE(ring->IsClosed());
    // A ring of four cells lists five entries because its first cell is repeated at the end; walks
    // across the closing point must not count that cell twice.
    ASSERT_EQ(ring->GetCells().size(), 5u);
    Fill({ kRed, kRed, kBlue, kRed });
    // The reds on 3, 0 and 1 form one run through the closing point, so each of them sees the
    // other two.
    for (const int centre : { 0, 1, 3 })
        EXPECT_EQ(ring->CountMatchesAt(At(centre), false), 2) << centre;
    EXPECT_EQ(ring->CountMatchesAt(At(2), false), 0);
    EXPECT_EQ(ring->CountMatchesAt(At(3), true), 2);
    for (const int i : { 0, 1, 3 })
        EXPECT_TRUE(ChipAt(i)->IsMarked()) << i;
    EXPECT_FALSE(ChipAt(2)->IsMarked());
    EXPECT_TRUE(Lit(3, 0));
    EXPECT_TRUE(Lit(0, 1));
    EXPECT_FALSE(Lit(1, 2));
    EXPECT_FALSE(Lit(2, 3));

    BuildLevel("board ring 1 4\nat 0 2 k\n");
    Fill({ kRed, kRed, kRed, kRed });
    // One run of the four cells: span 3 from every centre, marked once.
    for (int centre = 0; centre < 4; ++centre)
        EXPECT_EQ(LinkAt(0)->CountMatchesAt(At(centre), false), 3) << centre;
    // The first centre counts 3 and marks the whole ring, after which the other centres add
    // nothing.
    EXPECT_EQ(LinkAt(0)->CountMatches(true), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ChipAt(i)->IsMarked()) << i;
    // The run is entries 0 to 3, so the closing connection is its end, not a step of it.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Lit(i, i + 1)) << i;
    EXPECT_FALSE(Lit(3, 0));
}

TEST_F(LinkManagerTest, AMarkedCentreCountsOnlyOnASwappedCell)
{
    BuildLevel("board grid 5 1\nat 4 0 k\n");
    Fill({ kRed, kRed, kRed, kBlue, kGreen });
    // Marks the chip by hand, as a count on another link would have done. The swapped flag on its
    // cell is what lets a second link count it again.
    ChipAt(0)->SetMarked(true);
    EXPECT_EQ(LinkAt(0)->CountMatchesAt(At(0), false), 0);
    At(0)->m_swapped = true;
    EXPECT_EQ(LinkAt(0)->CountMatchesAt(At(0), false), 2);
}

TEST_F(LinkManagerTest, CrossingRunsThroughASwappedChipAddUp)
{
    // A plus of reds through the centre cell 4 of a 3 x 3 grid.
    BuildLevel("board grid 3 3\nat 0 0 k\n");
    Fill({ kBlue, kRed, kGreen, kRed, kRed, kRed, kGreen, kRed, kBlue });
    // The row 3, 4, 5 and the column 1, 4, 7 share cell 4. Whichever link is counted first marks
    // its chip, so without this flag the second run could not start from it. Each run adds 2,
    // giving the total of 4 in two runs.
    At(4)->m_swapped = true;
    EXPECT_GT(LinkManager::Instance()->CountMatches(true), 0);
    EXPECT_EQ(ChipAt(4)->GetMatchTotal(), 4);
    EXPECT_EQ(ChipAt(4)->GetMatchRuns().size(), 2u);
    for (const int i : { 1, 3, 5, 7 })
        EXPECT_TRUE(ChipAt(i)->IsMarked()) << i;
}

TEST_F(LinkManagerTest, NoMoreMovesTriesOnlyConnectionsOfFlagZero)
{
    // Swapping cells 2 and 3 makes red, red, red, blue.
    LevelData data;
    std::string error;
    for (const int flag : { 0, 2 }) {
        BuildLevel("board grid 4 1\nat 3 0 k\n");
        data = m_level;
        for (ConnectionRecord& record : data.connections) {
            // The record may name its two cells in either order, so both are tried.
            if ((record.cellA == 2 && record.cellB == 3) || (record.cellA == 3 && record.cellB == 2))
                record.unswappable = flag;
        }
        BuildLevel(data);
        Fill({ kRed, kRed, kBlue, kRed });
        // With flag 0 the trial finds the move and keeps its connection as the hint; with flag 2
        // the one useful swap is left out, so there is no move and no hint.
        const bool none = LinkManager::Instance()->NoMoreMoves();
        EXPECT_EQ(none, flag == 2) << flag;
        const Connection* hint = LinkManager::Instance()->GetHintConnection();
        if (flag == 0) {
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(hint->Joins(At(2)) && hint->Joins(At(3)));
        } else {
            EXPECT_EQ(hint, nullptr);
        }
        // The trial swaps leave every chip where it was.
        EXPECT_EQ(At(2)->GetColour(), kBlue);
        EXPECT_EQ(At(3)->GetColour(), kRed);
    }
}

TEST_F(LinkManagerTest, LinkPathsFollowTheConnectionsAndStopAtTheEnds)
{
    BuildLevel("board grid 4 1\nat 3 0 k\n");
    LinkManager* links = LinkManager::Instance();
    // There is no connection beyond the last cell, so the path stands still: two points on cell 3
    // and length 0. The caller owns the returned path.
    const std::unique_ptr<Path> atEnd(links->BuildLinkPath(LinkAt(0), 3, +1));
    EXPECT_EQ(atEnd->GetPointCount(), 2u);
    EXPECT_FLOAT_EQ(atEnd->GetLength(), 0.0f);
    EXPECT_FLOAT_EQ(atEnd->GetPoints().front().x, At(3)->GetX());

    const std::unique_ptr<Path> forward(links->BuildLinkPath(LinkAt(0), 0, +1));
    const std::unique_ptr<Path> backward(links->BuildLinkPath(LinkAt(0), 3, -1));
    float total = 0.0f;
    for (int i = 0; i < 3; ++i)
        total += ConnectionManager::Instance()->Find(At(i), At(i + 1))->GetLength();
    EXPECT_NEAR(forward->GetLength(), total, 0.01f);
    EXPECT_NEAR(backward->GetLength(), total, 0.01f);
    EXPECT_NEAR(forward->GetPoints().back().x, At(3)->GetX(), 0.01f);
    EXPECT_NEAR(backward->GetPoints().back().x, At(0)->GetX(), 0.01f);
}

TEST_F(LinkManagerTest, ARunWithAColourCountsOnlyOnLinksThroughTheCell)
{
    BuildLevel("board grid 3 3\nat 0 0 k\n");
    // Cell 5 (row 1, column 2) is empty; reds to its left on its row, and a red pair after
    // the first entry of row 0, which does not pass through it.
    Fill({ kBlue, kRed, kRed, kRed, kRed, -1, kGreen, kBlue, kGreen });
    LinkManager* links = LinkManager::Instance();
    // The empty cell is treated as if it held the colour: reds on 3 and 4 would join it, hence 2.
    // Blue has no neighbour there and gives 0.
    EXPECT_EQ(links->RunWithColour(At(5), kRed), 2);
    EXPECT_EQ(links->RunWithColour(At(5), kBlue), 0);
    // The column link through cell 5 would give green a run of one only.
    EXPECT_EQ(links->RunWithColour(At(5), kGreen), 0);
    // Links not through the cell report nothing for it, even where they hold runs.
    EXPECT_EQ(LinkAt(0)->CountRunWithColour(At(5), kRed), 0);
    EXPECT_EQ(LinkAt(1)->CountRunWithColour(At(5), kRed), 2);
}

} // namespace
