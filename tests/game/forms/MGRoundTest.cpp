// The chip-turning game with the build's layout: the turns of the buttons clicked, and a
// scramble solved by the shortest sequence of turns.

#include "game/screens/MGRound.h"
#include "tests/game/forms/MinigameFixture.h"

#include <array>
#include <map>
#include <queue>

namespace {

using Grid = std::array<int, MGRound::kChips>;

// Works on its own copy, so the caller's grid stays as it was. The chip in the first cell goes to
// the second, the second's to the third and the third's to the first: button 0 with cells 4, 1, 2
// turns kStart into 8 0 1 7 2 3 6 5 4.
Grid Turned(Grid grid, int button)
{
    const std::array<int, 3> cells = MGRound::TurnCells(button);
    const int a = grid[static_cast<std::size_t>(cells[0])];
    const int b = grid[static_cast<std::size_t>(cells[1])];
    const int c = grid[static_cast<std::size_t>(cells[2])];
    grid[static_cast<std::size_t>(cells[0])] = c;
    grid[static_cast<std::size_t>(cells[1])] = a;
    grid[static_cast<std::size_t>(cells[2])] = b;
    return grid;
}

// The buttons to press, fewest first, from the grid to the start position.
std::vector<int> Solve(const Grid& from, const Grid& goal)
{
    // Maps a reached grid to the one before it and the button between them. The -1 of the first
    // grid is no button and marks where the way back ends.
    std::map<Grid, std::pair<Grid, int>> came;
    std::queue<Grid> open;
    open.push(from);
    came[from] = { from, -1 };
    // Grids leave the queue in the order they were found, those one press away before those two
    // away, so the first path to the goal is a shortest one.
    while (!open.empty() && came.count(goal) == 0) {
        const Grid grid = open.front();
        open.pop();
        for (int button = 0; button < MGRound::kButtons; ++button) {
            const Grid next = Turned(grid, button);
            // A grid seen before is not queued again and keeps its earlier path, which is no
            // longer than the new one.
            if (came.emplace(next, std::make_pair(grid, button)).second)
                open.push(next);
        }
    }
    std::vector<int> presses;
    // Runs back from the goal and puts each press in front, so the list reads from the first press
    // on. It stays empty if the goal was not reached or is the grid given.
    for (Grid grid = goal; came.count(grid) != 0 && came[grid].second >= 0; grid = came[grid].first)
        presses.insert(presses.begin(), came[grid].second);
    return presses;
}

class MGRoundTest : public MinigameFixture
{
protected:
    void Turn(MGRound& game, int button)
    {
        ClickWindow(game.FindChild("button_turn_" + std::to_string(button)));
        ASSERT_TRUE(RunUntil([&game] { return !game.IsTurning(); }, 120));
        Frames(2);
    }

    Vector3 ChipCentre(MGRound& game, int chip) { return CentreOf(game.FindChild("chip_" + std::to_string(chip))); }
};

// Indexed by place, with the number of the chip that lies there: chip 0 is in the centre, place 4.
constexpr Grid kStart = { 8, 1, 2, 7, 0, 3, 6, 5, 4 };

TEST_F(MGRoundTest, ButtonZeroTurnsTheCentreTopAndTopRightOnePlace)
{
    auto* game = Open<MGRound>();
    const Grid before = game->GetGrid();
    std::array<Vector3, 3> places {};
    const std::array<int, 3> cells = MGRound::TurnCells(0);
    ASSERT_EQ(cells, (std::array<int, 3> { 4, 1, 2 }));
    // The spots are noted per cell, since a different chip must lie on each one afterwards.
    for (std::size_t i = 0; i < 3; ++i)
        places[i] = ChipCentre(*game, before[static_cast<std::size_t>(cells[i])]);

    Turn(*game, 0);
    const Grid after = game->GetGrid();
    EXPECT_EQ(after, Turned(before, 0));
    // The centre chip to the top, the top one to the top right, that one to the centre.
    EXPECT_EQ(after[1], before[4]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[4], before[2]);
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 now = ChipCentre(*game, after[static_cast<std::size_t>(cells[i])]);
        EXPECT_NEAR(now.x, places[i].x, 0.01f);
        EXPECT_NEAR(now.y, places[i].y, 0.01f);
    }
}

TEST_F(MGRoundTest, ThreeTurnsOfOneButtonBringItsChipsBack)
{
    auto* game = Open<MGRound>();
    for (const int button : { 3, 6 }) {
        SCOPED_TRACE(button);
        const Grid before = game->GetGrid();
        std::array<Vector3, MGRound::kChips> centres {};
        // Noted per chip this time: after three turns each must be back on its own spot.
        for (int chip = 0; chip < MGRound::kChips; ++chip)
            centres[static_cast<std::size_t>(chip)] = ChipCentre(*game, chip);
        for (int turn = 0; turn < 3; ++turn)
            Turn(*game, button);
        EXPECT_EQ(game->GetGrid(), before);
        for (int chip = 0; chip < MGRound::kChips; ++chip) {
            EXPECT_NEAR(ChipCentre(*game, chip).x, centres[static_cast<std::size_t>(chip)].x, 0.01f);
            EXPECT_NEAR(ChipCentre(*game, chip).y, centres[static_cast<std::size_t>(chip)].y, 0.01f);
        }
    }
}

TEST_F(MGRoundTest, AClickDuringATurnIsIgnored)
{
    auto* game = Open<MGRound>();
    const Grid before = game->GetGrid();
    ClickWindow(game->FindChild("button_turn_2"));
    // Without a turn still running, the second click would be a valid one and the check below
    // would prove nothing.
    ASSERT_TRUE(game->IsTurning());
    ClickWindow(game->FindChild("button_turn_5"));
    ASSERT_TRUE(RunUntil([game] { return !game->IsTurning(); }, 120));
    // Leaves time for a turn from the second click, had it been stored, to show in the grid.
    Frames(5);
    EXPECT_EQ(game->GetGrid(), Turned(before, 2));
}

TEST_F(MGRoundTest, TheScrambleIsSolvedByTheShortestTurnsAndTheGameEnds)
{
    auto* game = Open<MGRound>();
    const Grid scrambled = game->GetGrid();
    EXPECT_NE(scrambled, kStart);
    for (int chip = 0; chip < MGRound::kChips; ++chip) {
        EXPECT_FALSE(game->IsHome(chip)) << chip;
        EXPECT_FALSE(game->FindChild("symbol_" + std::to_string(chip))->IsVisible());
    }
    const std::vector<int> presses = Solve(scrambled, kStart);
    ASSERT_FALSE(presses.empty());
    // Turn waits for the end of each turn; a click made too early would be lost and the rest of
    // the sequence would start from the wrong grid.
    for (const int button : presses)
        Turn(*game, button);
    EXPECT_EQ(game->GetGrid(), kStart);
    EXPECT_TRUE(game->IsSolved());
    for (int chip = 0; chip < MGRound::kChips; ++chip)
        EXPECT_TRUE(game->FindChild("symbol_" + std::to_string(chip))->IsVisible()) << chip;
    ExpectCompleteEnd(game);
}

} // namespace
