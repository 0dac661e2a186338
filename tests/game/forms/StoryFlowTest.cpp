// The story in the stage flow, entered from the main menu's start: a new stage's minigame
// between its dialogues, its comics, the level dialogue once per profile, the end of the game,
// the developer keys that restart the minigames, and leaving in the middle of each screen.

#include "engine/core/cApplication.h"
#include "engine/render/RenderObject.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/framework/GameEnterName.h"
#include "game/screens/ComicsForm.h"
#include "game/screens/DialogScreen.h"
#include "game/screens/MGCollect.h"
#include "game/screens/MGLock.h"
#include "game/screens/MGPuzzle.h"
#include "game/screens/MGRememberPictures.h"
#include "game/screens/MGRound.h"
#include "game/screens/StageScreen.h"
#include "platform/Window.h"
#include "tests/game/forms/PlayFixture.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <typeinfo>

namespace {

using GameFramework::GameForm;

class StoryFlowTest : public PlayFixture
{
protected:
    // A fresh player's start, with the profile set up first.
    template <class Prepare>
    void Enter(Prepare prepare)
    {
        StartGame();
        m_profile = CurrentProfile;
        ASSERT_NE(m_profile, nullptr);
        prepare(*m_profile);
        // The main menu, made before the fixture's player, asked for a name; the player is there.
        if (GameFramework::GameEnterName* prompt = GameFramework::GetEnterNameBox();
            prompt != nullptr && prompt->IsVisible())
            prompt->Hide();
        m_game->OnStartGame(nullptr);
        GamePanel::Instance()->m_stage_flow = Flow();
    }
    void Enter()
    {
        Enter([](Profile&) {});
    }

    std::string DialogueId() const { return Flow()->GetDialogScreen()->GetProperty("dialog_id"); }
    bool DialogueShown() const { return Flow()->IsDialogShown(); }

    // Clicks at the centre, a few frames apart, until the dialogue has closed. The first once
    // the journal under it takes input, so that no click falls through to the windows behind.
    bool ClickThroughDialogue()
    {
        const GameForm* journal = Flow()->GetStageScreen();
        if (!TickUntil([journal] { return journal->GetState() == GameForm::WORKING; }, 300))
            return false;
        return ClickUntil([this] { return !DialogueShown(); });
    }
    template <class Test>
    bool ClickUntil(Test test, int clicks = 200)
    {
        for (int i = 0; i < clicks; ++i) {
            if (test())
                return true;
            ClickMouse();
            Ticks(6);
        }
        return test();
    }

    ComicsForm* Page() const { return dynamic_cast<ComicsForm*>(Flow()->GetSubForm()); }
    MGCommon* Minigame() const { return dynamic_cast<MGCommon*>(Flow()->GetSubForm()); }

    // A window clicked by real mouse events at the centre of its box, then a frame of the flow.
    void ClickWindow(const GUIWindow* window)
    {
        const Vector3 centre = window->GetVisual().GetModel()->m_box.GetCenter();
        Click(centre.x, centre.y);
        Tick();
    }

    // The collect game played home by home, as a player swaps two tiles.
    void SolveCollect(MGCollect& game)
    {
        std::array<int, MGCollect::kTiles> at {};
        const std::array<int, MGCollect::kTiles>& deal = game.GetDeal();
        for (int home = 0; home < MGCollect::kTiles; ++home)
            at[static_cast<std::size_t>(home)]
                = static_cast<int>(std::find(deal.begin(), deal.end(), home) - deal.begin());
        for (int tile = 0; tile < MGCollect::kTiles; ++tile) {
            if (at[static_cast<std::size_t>(tile)] == tile)
                continue;
            const auto lies = static_cast<std::size_t>(std::find(at.begin(), at.end(), tile) - at.begin());
            ClickWindow(game.GetFrame(tile));
            ClickWindow(game.GetFrame(at[static_cast<std::size_t>(tile)]));
            std::swap(at[static_cast<std::size_t>(tile)], at[lies]);
            ASSERT_TRUE(TickUntil([&game] { return game.GetPhase() != MGCollect::Phase::SWAPPING; }, 200));
            Tick();
            ASSERT_TRUE(TickUntil([&game] { return game.GetPhase() != MGCollect::Phase::FADING; }, 200));
        }
    }

    void PressKey(SDL_Scancode key)
    {
        const Uint32 window = SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
        testsupport::PushKey(window, key, true);
        Tick();
        testsupport::PushKey(window, key, false);
        Tick();
    }

    Profile* m_profile { nullptr };
};

TEST_F(StoryFlowTest, ANewStagePlaysItsMinigameBetweenItsDialoguesThenItsComicsAndItsFirstDialogue)
{
    Enter();
    // The first frame of the comics starts the stage's minigame with its opening dialogue.
    EXPECT_EQ(Flow()->GetState(), 33);
    EXPECT_EQ(DialogueId(), "dialog_b_minigame_0");
    EXPECT_TRUE(DialogueShown());
    auto* game = dynamic_cast<MGCollect*>(Minigame());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetOwner(), Flow());
    EXPECT_FALSE(game->IsVisible());
    EXPECT_EQ(Flow()->GetQueuedComics(), 2u);
    EXPECT_TRUE(Flow()->GetStageScreen()->IsVisible());

    ASSERT_TRUE(ClickThroughDialogue());
    EXPECT_EQ(Flow()->GetState(), 31);
    ASSERT_TRUE(TickUntil([game] { return game->GetState() == GameForm::WORKING; }, 120));
    Tick();
    SolveCollect(*game);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TickUntil([game] { return game->GetPopup()->IsVisible(); }, 200));
    Ticks(10);
    EXPECT_TRUE(game->GetPopup()->IsVisible());

    // Once the game has hidden itself it is gone, and the closing dialogue plays.
    ASSERT_TRUE(TickUntil([this] { return Flow()->GetState() == 32; }, 600));
    EXPECT_EQ(Flow()->GetSubForm(), nullptr);
    EXPECT_TRUE(m_profile->m_minigames_done["minigame_0"]);
    EXPECT_EQ(DialogueId(), "dialog_minigame_0");
    ASSERT_TRUE(ClickThroughDialogue());
    Tick();

    // Then the comics, the first page on top with the second already laid under it.
    EXPECT_EQ(Flow()->GetState(), 2);
    EXPECT_EQ(Flow()->GetReturnState(), 5);
    ComicsForm* first = Page();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Flow()->GetQueuedComics(), 1u);
    EXPECT_TRUE(first->ClickSkips());
    EXPECT_FALSE(m_profile->m_stage_entered);
    const std::vector<GUIWindow*>& layer = first->GetParent()->GetChildren();
    const auto shownAt = std::find(layer.begin(), layer.end(), first);
    const auto nextAt = std::find_if(layer.begin(), layer.end(),
        [first](GUIWindow* w) { return w != first && dynamic_cast<ComicsForm*>(w) != nullptr; });
    ASSERT_NE(nextAt, layer.end());
    EXPECT_TRUE((*nextAt)->IsVisible());
    EXPECT_EQ(static_cast<ComicsForm*>(*nextAt)->GetState(), GameForm::HIDDEN);
    EXPECT_LT(nextAt, shownAt);
    ASSERT_TRUE(ClickUntil([&] { return Page() != first; }));
    EXPECT_EQ(Flow()->GetQueuedComics(), 0u);
    EXPECT_TRUE(Flow()->GetStageScreen()->IsHoldBack());
    ASSERT_TRUE(ClickUntil([&] { return Flow()->GetState() != 2; }));

    // The comics over, the first level's dialogue, once.
    EXPECT_TRUE(m_profile->m_stage_entered);
    EXPECT_EQ(Flow()->GetSubForm(), nullptr);
    EXPECT_EQ(Flow()->GetState(), 5);
    EXPECT_EQ(DialogueId(), "dialog_1");
    ASSERT_TRUE(ClickThroughDialogue());
    ASSERT_TRUE(TickUntil([this] { return Flow()->GetState() == 3; }, 600)) << Flow()->GetState();
    EXPECT_TRUE(m_profile->m_dialogs_shown["level_1_1"]);
    EXPECT_EQ(Flow()->GetStageScreen()->GetState(), GameForm::WORKING);

    // Asked for again, the seen dialogue is passed over.
    Flow()->SetState(5);
    EXPECT_EQ(Flow()->GetState(), 3);
    EXPECT_FALSE(DialogueShown());
}

TEST_F(StoryFlowTest, ASolvedMinigameIsSkippedAndTheComicsPlayAtOnce)
{
    Enter([](Profile& profile) { profile.m_minigames_done["minigame_0"] = true; });
    EXPECT_EQ(Flow()->GetState(), 2);
    Tick();
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(DialogueShown());
}

TEST_F(StoryFlowTest, TheMinigamesBackButtonLeavesForTheMainMenuWithoutTheClosingDialogue)
{
    Enter();
    ASSERT_TRUE(ClickThroughDialogue());
    MGCommon* game = Minigame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(TickUntil([game] { return game->GetState() == GameForm::WORKING; }, 120));
    Tick();
    ClickWindow(game->FindChild("back_button"));
    ASSERT_TRUE(TickUntil([this] { return Flow()->GetState() != 31; }, 300));
    EXPECT_EQ(Flow()->GetState(), 7);
    EXPECT_EQ(Flow()->GetSubForm(), nullptr);
    EXPECT_FALSE(DialogueShown());
    EXPECT_FALSE(m_profile->m_minigames_done["minigame_0"]);
    // Leaving the flow lets go of the comics it had queued.
    ASSERT_TRUE(TickUntil([this] { return m_game->GetCurrentState() != m_game->GetStageFlow(); }, 600));
    EXPECT_EQ(Flow()->GetQueuedComics(), 0u);
}

TEST_F(StoryFlowTest, TheEndOfTheGamePlaysTheFinalDialogueComicsAndCreditsBackToTheMainMenu)
{
    Enter([](Profile& profile) {
        profile.m_minigames_done["minigame_0"] = true;
        profile.m_stage_entered = true;
    });
    Tick();
    ASSERT_EQ(Flow()->GetState(), 3);

    Flow()->SetState(20);
    EXPECT_EQ(Flow()->GetState(), 6);
    EXPECT_EQ(Flow()->GetReturnState(), 21);
    EXPECT_EQ(DialogueId(), "dialog_66");
    EXPECT_TRUE(DialogueShown());
    ASSERT_TRUE(ClickThroughDialogue());
    Tick();

    // No minigame at the end, even where the stage has one left to play.
    m_profile->m_minigames_done["minigame_0"] = false;
    EXPECT_EQ(Flow()->GetState(), 2);
    EXPECT_EQ(Flow()->GetReturnState(), 7);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Flow()->GetQueuedComics(), 2u);
    ASSERT_TRUE(ClickUntil([this] { return Flow()->GetQueuedComics() == 0; }));
    ComicsForm* credits = Page();
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->ClickSkips());
    EXPECT_FALSE(Flow()->GetStageScreen()->IsVisible());
    ASSERT_TRUE(ClickUntil([this] { return Flow()->GetState() != 2; }, 400));
    EXPECT_EQ(Flow()->GetState(), 7);
    ASSERT_TRUE(TickUntil([this] { return m_game->GetCurrentState() == m_game->GetMenuState(); }, 600));
}

TEST_F(StoryFlowTest, TheDevelopersKeysOneToFiveStartTheirMinigamesAgainFromTheJournal)
{
    Enter([](Profile& profile) {
        profile.m_developer = true;
        profile.m_minigames_done["minigame_0"] = true;
        profile.m_stage_entered = true;
    });
    Tick();
    ASSERT_EQ(Flow()->GetState(), 3);
    const struct {
        SDL_Scancode key;
        const char* id;
        const std::type_info& type;
    } cases[] = {
        { SDL_SCANCODE_1, "minigame_0", typeid(MGCollect) },
        { SDL_SCANCODE_2, "minigame_1", typeid(MGRound) },
        { SDL_SCANCODE_3, "minigame_2", typeid(MGRememberPictures) },
        { SDL_SCANCODE_4, "minigame_3", typeid(MGLock) },
        { SDL_SCANCODE_5, "minigame_4", typeid(MGPuzzle) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_profile->m_minigames_done[c.id] = true;
        PressKey(c.key);
        ASSERT_EQ(Flow()->GetState(), 33);
        MGCommon* game = Minigame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(typeid(*game), c.type);
        EXPECT_EQ(game->GetName(), c.id);
        EXPECT_FALSE(m_profile->m_minigames_done[c.id]);
        EXPECT_EQ(DialogueId(), std::string("dialog_b_") + c.id);
        EXPECT_EQ(Flow()->GetReturnState(), 3);
        ASSERT_TRUE(ClickThroughDialogue());
        ASSERT_EQ(Flow()->GetState(), 31);
        // Played to the end, the game ends in its closing dialogue and the journal again.
        m_profile->m_minigames_done[c.id] = true;
        game->Hide();
        ASSERT_TRUE(TickUntil([this] { return Flow()->GetState() == 32; }, 300));
        EXPECT_EQ(DialogueId(), std::string("dialog_") + c.id);
        ASSERT_TRUE(ClickThroughDialogue());
        Tick();
        ASSERT_EQ(Flow()->GetState(), 3);
    }
}

TEST_F(StoryFlowTest, TheStageOpeningDoesNotWaitForTheJournalsEndlessShake)
{
    Enter([](Profile& profile) {
        profile.m_minigames_done["minigame_0"] = true;
        profile.m_stage_entered = true;
    });
    Tick();
    ASSERT_EQ(Flow()->GetState(), 3);
    ASSERT_TRUE(Flow()->GetStageScreen()->IsAnimationPlaying("shake"));
    ASSERT_TRUE(Flow()->GetPendingStageAnimation().empty());
    Flow()->SetState(12);
    Tick();
    EXPECT_EQ(Flow()->GetState(), 3);
}

// The game is deleted while a screen of the story stands (the fixture deletes it); the
// sanitizer build finds what the window tree and the flow leave behind or delete twice.
class StoryExitTest : public StoryFlowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(StoryExitTest, TheGameEndsCleanlyInTheMiddleOfTheStory)
{
    const int during = GetParam();
    Enter([during](Profile& profile) { profile.m_minigames_done["minigame_0"] = during == 2; });
    Tick();
    if (during == 31) {
        ASSERT_TRUE(ClickThroughDialogue());
        Ticks(30);
    }
    if (during == 2)
        Ticks(30);
    EXPECT_EQ(Flow()->GetState(), during);
    EXPECT_NE(Flow()->GetSubForm(), nullptr);
}

// 33: the opening dialogue, 31: the minigame, 2: a comics page.
INSTANTIATE_TEST_SUITE_P(DuringDialogueMinigameAndComics, StoryExitTest, ::testing::Values(33, 31, 2));

} // namespace
