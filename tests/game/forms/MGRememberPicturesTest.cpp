// The memory game with the build's layout (and one with fewer icons): deals, right and wrong
// clicks, clicks out of turn, and a game played to its end.

#include "game/screens/MGRememberPictures.h"
#include "engine/core/cTimerManager.h"
#include "tests/game/forms/MinigameFixture.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using Phase = MGRememberPictures::Phase;

class MGRememberPicturesTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        // The waits are seconds long; the frame clock steps faster than the frames are drawn.
        cTimerManager::Instance()->dt = 0.05f;
    }

    void WaitFor(const MGRememberPictures& game, int phase)
    {
        ASSERT_TRUE(RunUntil([&game, phase] { return game.GetPhase() == phase; }, 400)) << phase;
    }

    void ClickIcon(const MGRememberPictures& game, int n)
    {
        ClickWindow(game.GetIcons()[static_cast<std::size_t>(n)].off);
    }

    // An icon in play that this deal did not draw.
    static int Stranger(const MGRememberPictures& game)
    {
        for (std::size_t n = 0; n < game.GetIcons().size(); ++n) {
            const std::vector<int>& drawn = game.GetDrawn();
            if (!game.GetIcons()[n].out_of_play
                && std::find(drawn.begin(), drawn.end(), static_cast<int>(n)) == drawn.end())
                return static_cast<int>(n);
        }
        return -1;
    }

    // Waits for the player's turn and clicks the three drawn icons.
    void PlayDeal(MGRememberPictures& game)
    {
        WaitFor(game, Phase::PLAYING);
        const std::vector<int> drawn = game.GetDrawn();
        ASSERT_EQ(drawn.size(), 3u);
        for (const int n : drawn)
            ClickIcon(game, n);
        for (const int n : drawn)
            EXPECT_TRUE(game.GetIcons()[static_cast<std::size_t>(n)].out_of_play) << n;
    }
};

TEST_F(MGRememberPicturesTest, RightClicksLightIconsAndAWrongOneReturnsTheDeal)
{
    auto* game = Open<MGRememberPictures>();
    EXPECT_EQ(game->GetPool().size(), 16u);
    WaitFor(*game, Phase::PLAYING);
    const std::vector<int> drawn = game->GetDrawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(game->GetPool().size(), 13u);
    // Each picture shows the icon it stands for.
    for (std::size_t i = 0; i < 3; ++i) {
        RenderObject* picture = game->FindChild("picture_" + std::to_string(i))->GetVisual().GetModel();
        EXPECT_EQ(picture->GetShaderInstance().GetPosition(0), static_cast<float>(drawn[i]));
    }

    ClickIcon(*game, drawn[0]);
    EXPECT_FALSE(game->GetIcons()[static_cast<std::size_t>(drawn[0])].clickable);
    EXPECT_EQ(game->GetFound(), 1);
    // Clicking it again changes nothing.
    ClickIcon(*game, drawn[0]);
    EXPECT_EQ(game->GetFound(), 1);
    Frames(15);
    EXPECT_TRUE(game->GetIcons()[static_cast<std::size_t>(drawn[0])].on->IsVisible());

    // A new deal follows the wrong click at once, drawn from all sixteen again; the icon found
    // before is clickable again and goes out.
    ClickIcon(*game, Stranger(*game));
    EXPECT_EQ(game->GetPhase(), Phase::OPENING);
    EXPECT_EQ(game->GetPool().size() + game->GetDrawn().size(), 16u);
    EXPECT_EQ(game->GetFound(), 0);
    for (const MGRememberPictures::Icon& icon : game->GetIcons()) {
        EXPECT_FALSE(icon.out_of_play);
        EXPECT_TRUE(icon.clickable);
    }
    Frames(15);
    EXPECT_FALSE(game->GetIcons()[static_cast<std::size_t>(drawn[0])].on->IsVisible());
}

TEST_F(MGRememberPicturesTest, ClicksWhileTheCoversMoveOrThePicturesShowAreIgnored)
{
    auto* game = Open<MGRememberPictures>();
    for (const int phase : { Phase::OPENING, Phase::SHOWING, Phase::CLOSING }) {
        SCOPED_TRACE(phase);
        WaitFor(*game, phase);
        ClickIcon(*game, game->GetDrawn()[0]);
        EXPECT_EQ(game->GetFound(), 0);
        EXPECT_TRUE(game->GetIcons()[static_cast<std::size_t>(game->GetDrawn()[0])].clickable);
    }
}

TEST_F(MGRememberPicturesTest, AfterFiveDealsTheLastIconLightsAndTheGameGoesAtOnce)
{
    auto* game = Open<MGRememberPictures>();
    for (int deal = 0; deal < 5; ++deal) {
        SCOPED_TRACE(deal);
        PlayDeal(*game);
    }
    WaitFor(*game, Phase::SOLVED);
    ASSERT_EQ(game->GetPool().size(), 1u);
    EXPECT_FALSE(game->GetIcons()[static_cast<std::size_t>(game->GetPool().front())].clickable);
    // The form goes as soon as the pop-up shows, while the pop-up plays on.
    ASSERT_TRUE(RunUntil([game] { return game->GetState() == GameFramework::GameForm::DISAPPEARING; }, 5));
    EXPECT_TRUE(game->GetPopup()->IsVisible());
    EXPECT_TRUE(m_profile.m_minigames_done["minigame_2"]);
    ExpectCompleteEnd(game);
}

// A layout with only the first kKept icons.
template <int kKept>
class IconsKeptTest : public MGRememberPicturesTest
{
protected:
    void AddOwnFiles() override
    {
        std::ifstream built(std::string(ORV_DATA_DIR) + "/minigames/minigame_2/minigame_2.resource");
        std::stringstream text;
        text << built.rdbuf();
        std::string list = text.str();
        for (int n = kKept; n < 16; ++n) {
            for (const char* state : { "_on", "_off" }) {
                const std::string window = "<window name=\"icon_" + std::to_string(n) + state + "\"";
                const std::size_t at = list.find(window);
                ASSERT_NE(at, std::string::npos) << window;
                list.erase(at, list.find('\n', at) - at + 1);
            }
        }
        AddFile("minigames/minigame_2/minigame_2.resource", list);
    }
};

// Six icons: one deal of three, then too few are left and the game is solved.
using FewerIconsTest = IconsKeptTest<6>;
using NoIconsTest = IconsKeptTest<0>;

TEST_F(FewerIconsTest, OnlyTheIconsThereAreAreDealt)
{
    auto* game = Open<MGRememberPictures>();
    ASSERT_EQ(game->GetIcons().size(), 6u);
    EXPECT_EQ(game->GetPool().size(), 6u);
    PlayDeal(*game);
    WaitFor(*game, Phase::SOLVED);
    ASSERT_EQ(game->GetPool().size(), 3u);
    const int lit = game->GetPool().front();
    EXPECT_FALSE(game->GetIcons()[static_cast<std::size_t>(lit)].clickable);
    ExpectCompleteEnd(game);
}

TEST_F(NoIconsTest, TheFirstDealSolvesWithNothingToLight)
{
    auto* game = Open<MGRememberPictures>();
    EXPECT_TRUE(game->GetIcons().empty());
    WaitFor(*game, Phase::SOLVED);
    EXPECT_TRUE(game->GetPool().empty());
    EXPECT_TRUE(game->GetPopup()->IsVisible());
}

} // namespace
