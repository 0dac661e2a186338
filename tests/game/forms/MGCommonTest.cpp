// What the five minigames share: the help asked for when shown, the profile written first,
// the back button, and the complete pop-up's lifetime.

#include "game/screens/MGCollect.h"
#include "game/screens/MGLock.h"
#include "game/screens/MGPuzzle.h"
#include "game/screens/MGRememberPictures.h"
#include "game/screens/MGRound.h"
#include "tests/game/forms/MinigameFixture.h"

#include <algorithm>
#include <functional>

namespace {

class MGCommonTest : public MinigameFixture
{
protected:
    // Only compares the pointer with the user window's children and does not follow it, so it can
    // be asked about a pop-up that has already been deleted.
    bool PopupListed(const GameFramework::GameForm* popup) const
    {
        const std::vector<GUIWindow*>& children = User()->GetChildren();
        return std::find(children.begin(), children.end(), popup) != children.end();
    }
};

struct GameCase {
    const char* name;
    std::function<MGCommon*()> make;
};

// The order matters: the first test derives the expected help from the position, 19 for
// "minigame_0" up to 23 for "minigame_4".
const GameCase kGames[] = {
    { "minigame_0", [] { return static_cast<MGCommon*>(new MGCollect()); } },
    { "minigame_1", [] { return static_cast<MGCommon*>(new MGRound()); } },
    { "minigame_2", [] { return static_cast<MGCommon*>(new MGRememberPictures()); } },
    { "minigame_3", [] { return static_cast<MGCommon*>(new MGLock()); } },
    { "minigame_4", [] { return static_cast<MGCommon*>(new MGPuzzle()); } },
};

TEST_F(MGCommonTest, ShowWritesTheProfileFirstAndAsksForTheGamesHelp)
{
    int n = 0;
    for (const GameCase& game : kGames) {
        SCOPED_TRACE(game.name);
        // Each game gets its own amount, 100 to 104, so a profile saved by the game before it
        // cannot pass for this one's.
        m_profile.m_coins = 100 + n;
        m_flow.hints.clear();
        MGCommon* minigame = game.make();
        EXPECT_EQ(minigame->GetName(), game.name);
        EXPECT_FALSE(minigame->IsVisible());
        minigame->SetOwner(&m_flow);
        minigame->Show();
        EXPECT_EQ(SavedProfile()->m_coins, 100 + n);
        // Comparing the whole vector also demands that the help is asked for exactly once; the
        // flow is shared by all five games, hence the clearing above.
        EXPECT_EQ(m_flow.hints, std::vector<int> { 19 + n });
        EXPECT_EQ(minigame->GetProperty("to_main_menu"), "false");
        delete minigame;
        ++n;
    }
}

TEST_F(MGCommonTest, TheBackButtonLeavesForTheMainMenuUnsolved)
{
    for (const GameCase& game : kGames) {
        SCOPED_TRACE(game.name);
        MGCommon* minigame = game.make();
        minigame->SetOwner(&m_flow);
        ShowAndWait(minigame);
        ClickWindow(minigame->FindChild("back_button"));
        EXPECT_EQ(minigame->GetProperty("to_main_menu"), "true");
        EXPECT_TRUE(RunUntil([minigame] { return !minigame->IsVisible(); }, 120));
        // Hiding takes some frames, so the profile is looked at only once the game is gone from
        // view: leaving by the button must not count as solving.
        EXPECT_EQ(m_profile.m_minigames_done.count(game.name), 0u);
        EXPECT_FALSE(minigame->GetPopup()->IsVisible());
        delete minigame;
    }
}

TEST_F(MGCommonTest, AHiddenPopupGoesWithTheGameAndOneStillPlayingFinishesAlone)
{
    auto* quiet = new MGLock();
    GameFramework::GameForm* hidden = quiet->GetPopup();
    ASSERT_TRUE(PopupListed(hidden));
    delete quiet;
    EXPECT_FALSE(PopupListed(hidden));

    auto* solved = Open<MGLock>();
    // Called directly, so the pop-up starts without the bars being played.
    solved->OnSolved();
    GameFramework::GameForm* playing = solved->GetPopup();
    Frame();
    ASSERT_TRUE(playing->IsVisible());
    delete solved;
    // Deleting the game must leave a visible pop-up in the window tree. The assertion comes first
    // because the wait below follows the pointer on every frame.
    ASSERT_TRUE(PopupListed(playing));
    EXPECT_TRUE(RunUntil([playing] { return !playing->IsVisible(); }, 400));
    // Left to the window tree, which the fixture's end deletes.
}

} // namespace
