// The collect game with the build's layout: the deal, selection and swaps by clicks, matches,
// and a whole game played to its end.

#include "game/screens/MGCollect.h"
#include "tests/game/forms/MinigameFixture.h"

#include <algorithm>
#include <array>

namespace {

using Phase = MGCollect::Phase;

class MGCollectTest : public MinigameFixture
{
protected:
    // The tile whose picture lies on home h.
    int TileAt(const MGCollect& game, int home) const
    {
        const std::array<int, MGCollect::kTiles>& deal = game.GetDeal();
        return static_cast<int>(std::find(deal.begin(), deal.end(), home) - deal.begin());
    }

    void ClickTile(const MGCollect& game, int tile) { ClickWindow(game.GetFrame(tile)); }

    // A swap's end asks for the check, which runs in the frame after it.
    void WaitIdle(const MGCollect& game)
    {
        ASSERT_TRUE(RunUntil([&game] { return game.GetPhase() != Phase::SWAPPING; }, 200));
        Frame();
        ASSERT_TRUE(RunUntil([&game] { return game.GetPhase() != Phase::FADING; }, 200));
    }

    // Brings the tile home by swapping it with the tile lying there; at[h] is the tile on
    // home h.
    void SendHome(MGCollect& game, std::array<int, MGCollect::kTiles>& at, int tile)
    {
        const auto lies = static_cast<std::size_t>(std::find(at.begin(), at.end(), tile) - at.begin());
        ClickTile(game, tile);
        ClickTile(game, at[static_cast<std::size_t>(tile)]);
        std::swap(at[static_cast<std::size_t>(tile)], at[lies]);
        WaitIdle(game);
    }
};

TEST_F(MGCollectTest, EveryDealLeavesNoTileAtHome)
{
    auto* game = new MGCollect();
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        RandomSetState(seed * 7919u);
        game->Show();
        std::array<int, MGCollect::kTiles> deal = game->GetDeal();
        for (int p = 0; p < MGCollect::kTiles; ++p)
            ASSERT_NE(deal[static_cast<std::size_t>(p)], p) << "seed " << seed;
        std::sort(deal.begin(), deal.end());
        for (int p = 0; p < MGCollect::kTiles; ++p)
            ASSERT_EQ(deal[static_cast<std::size_t>(p)], p) << "seed " << seed;
    }
    // The first check, and the frames after it, find nothing at home.
    Frames(40);
    EXPECT_EQ(game->GetPhase(), Phase::IDLE);
    EXPECT_EQ(game->GetTilesLeft(), MGCollect::kTiles);
}

TEST_F(MGCollectTest, AClickSelectsASecondClickOnItCancelsAndAnotherSwaps)
{
    auto* game = Open<MGCollect>();
    const int a = TileAt(*game, 0);
    const int b = TileAt(*game, 5);
    const Vector3 homeOfA = CentreOf(game->GetFrame(a));
    const Vector3 homeOfB = CentreOf(game->GetFrame(b));

    ClickTile(*game, a);
    EXPECT_EQ(game->GetFirst(), a);
    EXPECT_EQ(game->GetFrame(a)->GetProperty("checked"), "true");
    ClickTile(*game, a);
    EXPECT_EQ(game->GetFirst(), -1);
    EXPECT_EQ(game->GetFrame(a)->GetProperty("checked"), "false");
    EXPECT_EQ(game->GetPhase(), Phase::IDLE);

    ClickTile(*game, a);
    ClickTile(*game, b);
    EXPECT_EQ(game->GetPhase(), Phase::SWAPPING);
    // Moved last among the children, so drawn over the others.
    const std::vector<GUIWindow*>& children = game->GetChildren();
    EXPECT_EQ(children.back(), game->GetFrame(b));
    WaitIdle(*game);
    EXPECT_EQ(game->GetFirst(), -1);
    EXPECT_EQ(game->GetFrame(a)->GetProperty("checked"), "false");
    EXPECT_EQ(game->GetFrame(b)->GetProperty("checked"), "false");
    const Vector3 nowA = CentreOf(game->GetFrame(a));
    const Vector3 nowB = CentreOf(game->GetFrame(b));
    EXPECT_NEAR(nowA.x, homeOfB.x, 0.01f);
    EXPECT_NEAR(nowA.y, homeOfB.y, 0.01f);
    EXPECT_NEAR(nowB.x, homeOfA.x, 0.01f);
    EXPECT_NEAR(nowB.y, homeOfA.y, 0.01f);
}

TEST_F(MGCollectTest, ASwapThatBringsBothHomeMatchesBothTogether)
{
    // A seed whose deal holds two tiles on each other's homes.
    auto* game = new MGCollect();
    game->SetOwner(&m_flow);
    int a = -1;
    for (std::uint32_t seed = 1; a < 0 && seed < 500; ++seed) {
        RandomSetState(seed);
        game->Show();
        for (int tile = 0; tile < MGCollect::kTiles && a < 0; ++tile) {
            const int home = game->GetDeal()[static_cast<std::size_t>(tile)];
            if (game->GetDeal()[static_cast<std::size_t>(home)] == tile)
                a = tile;
        }
    }
    ASSERT_GE(a, 0);
    const int b = game->GetDeal()[static_cast<std::size_t>(a)];
    ASSERT_TRUE(RunUntil([game] { return game->GetState() == GameFramework::GameForm::WORKING; }, 120));
    Frame();

    ClickTile(*game, a);
    ClickTile(*game, b);
    ASSERT_TRUE(RunUntil([game] { return game->GetPhase() == Phase::FADING; }, 100));
    // Both fade at once, and input stays off until both are gone.
    while (game->GetPhase() == Phase::FADING) {
        EXPECT_EQ(game->GetTilesLeft() % 2, 0);
        EXPECT_FALSE(game->HandleInput());
        Frame();
    }
    EXPECT_EQ(game->GetTilesLeft(), MGCollect::kTiles - 2);
    EXPECT_EQ(game->GetPhase(), Phase::IDLE);
    EXPECT_FALSE(game->GetFrame(a)->IsVisible());
    EXPECT_FALSE(game->GetFrame(b)->IsVisible());
}

TEST_F(MGCollectTest, PlayedToTheEndTheGameShowsThePopupAndIsMarkedSolved)
{
    auto* game = Open<MGCollect>();
    // at[h] = the tile lying on home h.
    std::array<int, MGCollect::kTiles> at {};
    for (int home = 0; home < MGCollect::kTiles; ++home)
        at[static_cast<std::size_t>(home)] = TileAt(*game, home);
    for (int tile = 0; tile < MGCollect::kTiles; ++tile) {
        if (at[static_cast<std::size_t>(tile)] != tile)
            SendHome(*game, at, tile);
    }
    ASSERT_TRUE(RunUntil([game] { return game->GetPhase() == Phase::SOLVED; }, 100))
        << game->GetPhase() << " " << game->GetTilesLeft();
    EXPECT_EQ(game->GetTilesLeft(), 0);
    ExpectCompleteEnd(game);
}

} // namespace
