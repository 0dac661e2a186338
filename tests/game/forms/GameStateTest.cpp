// The state tree and the start-up file: switches, sub-states, a form asking for the next
// state, and the language and fonts chosen by "game_init\game_init".

#include "engine/core/LocalizationManager.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUISystem.h"
#include "game/framework/GameBase.h"
#include "game/framework/GameForm.h"
#include "game/framework/GameFormState.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace GameFramework;

namespace {

// All probe states write to this one list, so it also shows the order of calls between different
// states. It outlives each test, and SetUp empties it.
std::vector<std::string> s_calls;

class ProbeState final : public GameState
{
public:
    ProbeState(const GameStateOwner& owner, const char* name)
        : GameState(owner)
        , m_name(name)
    {}
    void Enter() override { s_calls.push_back(m_name + ":enter"); }
    void Leave() override { s_calls.push_back(m_name + ":leave"); }

private:
    std::string m_name;
};

class GameStateTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        s_calls.clear();
    }
};

TEST_F(GameStateTest, SwitchesEnterAndLeaveOnlyOnAChange)
{
    StartGui(false);
    GameBase game;
    GameStateOwner top;
    top.game = &game;
    ProbeState a(top, "a");
    ProbeState b(top, "b");
    game.SetCurrentState(&a);
    // Setting the current state again must add no calls. The switch to b then leaves a before it
    // enters b, as the expected list shows.
    game.SetCurrentState(&a);
    game.SetCurrentState(&b);
    game.SetCurrentState(nullptr);
    EXPECT_EQ(s_calls, (std::vector<std::string> { "a:enter", "a:leave", "b:enter", "b:leave" }));
    EXPECT_EQ(game.GetCurrentState(), nullptr);

    // Sub-states: the state itself or null leave the active one and enter nothing.
    s_calls.clear();
    // A sub-state's owner names its parent state and no game.
    GameStateOwner sub;
    sub.parent = &a;
    ProbeState child(sub, "child");
    a.SetSubState(&child);
    a.SetSubState(&child);
    // This leaves the child, so the next SetSubState(&child) counts as a change and enters it a
    // second time. The repeated child and the second null add nothing, which makes four calls in
    // all.
    a.SetSubState(&a);
    EXPECT_EQ(a.GetSubState(), nullptr);
    a.SetSubState(&child);
    a.SetSubState(nullptr);
    a.SetSubState(nullptr);
    EXPECT_EQ(s_calls, (std::vector<std::string> { "child:enter", "child:leave", "child:enter", "child:leave" }));
}

// A menu state with a sub-screen: the sub-screen's form asks for its parent, which ends the
// sub-state and hides the form; a form asking for the state that is current changes nothing.
TEST_F(GameStateTest, ASubScreenReturnsByRequestingItsParent)
{
    StartGui();
    GameBase game;
    auto* menuForm = new GameForm("menu", nullptr);
    menuForm->SetLayout("gui\\windows\\ok_small_window");
    auto* subForm = new GameForm("sub", nullptr);
    subForm->SetLayout("gui\\windows\\yes_no_small_window");
    // The owner's first member is the game and its second the parent state. The menu hangs from
    // the game and the screen from the menu, so a request by the screen's form is answered by
    // ending the menu's sub-state.
    GameFormState menu({ &game, nullptr }, menuForm);
    GameFormState screen({ nullptr, &menu }, subForm);
    EXPECT_TRUE(menu.HasWindow());
    EXPECT_FALSE(GameFormState({ &game, nullptr }, nullptr).HasWindow());

    game.SetCurrentState(&menu);
    // Entering the state shows its form at once, before any frame has run.
    EXPECT_EQ(menuForm->GetState(), GameForm::APPEARING);
    menu.SetSubState(&screen);
    Frames(3);
    ASSERT_EQ(subForm->GetState(), GameForm::WORKING);

    // The menu asking for itself: repeated every frame, and nothing happens.
    menuForm->SetRequestedState(&menu);
    for (int i = 0; i < 3; ++i) {
        game.Update(kDt);
        Frame();
    }
    EXPECT_EQ(game.GetCurrentState(), &menu);
    // Entering the menu again would have put its form back to APPEARING, so WORKING shows that the
    // standing request was ignored each time.
    EXPECT_EQ(menuForm->GetState(), GameForm::WORKING);
    EXPECT_EQ(menuForm->GetRequestedState(), &menu) << "the request stays until the next Show";

    subForm->SetRequestedState(&menu);
    // One update is enough to carry the request out. The sub-screen's form then needs two frames
    // to disappear, while the menu, which was never left, keeps its form WORKING.
    game.Update(kDt);
    EXPECT_EQ(menu.GetSubState(), nullptr);
    EXPECT_EQ(subForm->GetState(), GameForm::DISAPPEARING);
    Frames(2);
    EXPECT_FALSE(subForm->IsVisible());
    EXPECT_EQ(menuForm->GetState(), GameForm::WORKING);
    // Showing again clears the request.
    subForm->Show();
    EXPECT_EQ(subForm->GetRequestedState(), nullptr);
}

struct StartupCase {
    const char* name;
    const char* file; // null: no start-up file
    const char* language;
    // Ids expected to have a font, in ascending order, because the test collects them by counting
    // upwards.
    std::vector<unsigned> fonts;
};

// GoogleTest finds this function by the argument's type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameStartupTest : public FormFixture, public testing::WithParamInterface<StartupCase>
{
};

TEST_P(GameStartupTest, ChoosesTheLanguageAndFonts)
{
    const StartupCase& c = GetParam();
    if (c.file != nullptr)
        AddFile("game_init/game_init.xml", c.file);
    StartGui(false);
    {
        // The game is destroyed before the checks, so the language and fonts have to live on in
        // the singletons that Init filled.
        GameBase game;
        game.Init();
    }
    // A fatal check, because the next line dereferences the language.
    ASSERT_NE(LocalizationManager::Instance()->GetActiveLanguage(), nullptr);
    EXPECT_EQ(LocalizationManager::Instance()->GetActiveLanguage()->code, c.language);
    const FontTable* fonts = GUISystem::Instance()->GetFontTable();
    std::vector<unsigned> set;
    // Only ids 0 to 11 are looked at, so a new case has to keep its ids in that range or its fonts
    // go unseen.
    for (unsigned id = 0; id < 12; ++id) {
        if (fonts->GetFont(id) != nullptr)
            set.push_back(id);
    }
    EXPECT_EQ(set, c.fonts);
}

// In the first case the selects are numbered 0, 1, 2 in order. The first takes 0, the second has
// its own id 5 in place of 1, and the third takes 2 even without a name. The colour select and the
// other element set no font, leaving 0, 2 and 5.
const StartupCase kStartupCases[] = {
    { "RunningIndexAndIds",
        "<game_init><lang name=\"ru\"><select type=\"font\" name=\"fonts\\regular_16\"/>"
        "<select type=\"font\" id=\"5\" name=\"fonts\\bold_16\"/><select type=\"font\"/>"
        "<select type=\"colour\"/><other type=\"font\"/></lang></game_init>",
        "ru", { 0, 2, 5 } },
    { "AnotherLanguageFirstIsSkipped",
        "<game_init><active_language lang=\"en\"/><lang name=\"ru\"><select type=\"font\" id=\"9\"/></lang>"
        "<lang name=\"en\"><select type=\"font\" id=\"1\"/></lang></game_init>",
        "en", { 1 } },
    { "ActiveLanguageAfterTheMatchHasNoEffect",
        "<game_init><lang name=\"ru\"><select type=\"font\" id=\"3\"/></lang><active_language lang=\"en\"/>"
        "<lang name=\"en\"><select type=\"font\" id=\"4\"/></lang></game_init>",
        "ru", { 3 } },
    { "WithoutAStartupFileTheDefaultIsRussian", nullptr, "ru", {} },
};

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(StartupFiles, GameStartupTest, testing::ValuesIn(kStartupCases),
    [](const testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

} // namespace
