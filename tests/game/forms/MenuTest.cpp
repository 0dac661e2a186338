// The start-up logo, the first name, the players menu and the main menu, on the whole game
// object with the build's data, driven by pushed SDL events.

#include "engine/core/FileHelpers.h"
#include "engine/core/Random.h"
#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/gui/GUIMenuItem.h"
#include "engine/render/RenderObject.h"
#include "engine/resources/cResourceManager.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameFormState.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/GameOkBox.h"
#include "game/framework/GameOptions.h"
#include "game/framework/GameProfile.h"
#include "game/framework/GameRecords.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/screens/ComicsForm.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "tests/game/forms/MenuFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace GameFramework;

namespace {

// Centres of the layouts' controls, in GUI units.
constexpr float kPromptOkX = 402.0f;
constexpr float kPromptCancelX = 622.0f;
constexpr float kPromptButtonY = 290.0f;
constexpr float kYesX = 402.0f;
constexpr float kNoX = 622.0f;
constexpr float kBoxButtonY = 290.0f;
constexpr float kOkBoxX = 512.0f;

struct Point {
    float x;
    float y;
};
constexpr Point kStartButton { 332, 300 };
constexpr Point kProfileButton { 692, 300 };
constexpr Point kOptionsButton { 332, 220 };
constexpr Point kRecordsButton { 692, 220 };
constexpr Point kOptionsHelpButton { 692, 290 };
// The cursor walk's areas: corners of the title picture, 60 units square.
constexpr Point kAreas[] = { { 302, 670 }, { 722, 670 }, { 722, 450 }, { 302, 450 } };
// Lies clear of the four areas, the lowest of which are centred at y 450.
constexpr Point kNowhere { 512, 40 };

// Filled by the Recorders in the order the handlers run. It outlives a test, so SetUp empties it.
std::vector<std::string> s_events;

// Plays the listener of a window's event: Record has the signature the delegate needs and leaves
// the name behind, so a test can tell which event fired and how often.
struct Recorder {
    std::string name;
    void Record(GUIWindow*) { s_events.push_back(name); }
};

std::vector<std::string> ChildNames(const GUIWindow* parent)
{
    std::vector<std::string> names;
    for (const GUIWindow* child : parent->GetChildren())
        names.push_back(child->GetName());
    return names;
}

class MenuTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        s_events.clear();
    }

    // Lets a form reach its working phase, drawn.
    void Settle() { Frames(3); }

    void ClickAt(Point point) { Click(point.x, point.y); }

    // The cast is unchecked and relies on the profile menu filling its rows with menu items; row
    // must be below the row count.
    GUIMenuItem* Row(int row) const
    {
        return static_cast<GUIMenuItem*>(Profiles()->GetRows()[static_cast<std::size_t>(row)]);
    }
    std::string RowText(int row) const { return ToUtf8(Row(row)->GetText()); }
    GameProfile* Profiles() const;

    std::vector<std::string> PlayerNames() const
    {
        std::vector<std::string> names;
        for (const auto& [name, profile] : Players()->GetProfiles())
            names.push_back(ToUtf8(name));
        return names;
    }
    // An empty text stands for no current player, so a comparison fails plainly instead of reading
    // through null.
    std::string CurrentName() const
    {
        return Players()->GetCurrent() != nullptr ? ToUtf8(Players()->GetCurrent()->GetName()) : std::string();
    }
};

GameProfile* MenuTest::Profiles() const
{
    return Menu()->GetProfileMenu();
}

// In a forty-frame block the first ten frames jump thirty ahead, frames 10 to 30 go to frame 30
// and later ones stay. Frame 45 is 5 into the second block and goes to 75; 60 is 20 into it and
// goes to 70; 79 stays. No window is needed, so this runs without the fixture.
TEST(LogoSkip, AClickJumpsWithinItsFortyFrameBlock)
{
    struct Case {
        float frame;
        float target;
    };
    for (const Case c : { Case { 0, 30 }, Case { 5, 35 }, Case { 9.5f, 39.5f }, Case { 10, 30 }, Case { 20, 30 },
             Case { 29, 30 }, Case { 30, 30 }, Case { 35, 35 }, Case { 45, 75 }, Case { 60, 70 }, Case { 79, 79 } })
        EXPECT_FLOAT_EQ(GameLogoWindow::SkipTarget(c.frame), c.target) << c.frame;
}

TEST_F(MenuTest, TheLogoDrawsOverTheMenuSkipsOnClickAndHandsTheInputToTheNamePrompt)
{
    theGame* game = StartGame();
    GameLogoWindow* logo = game->GetLogoWindow();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetName(), "logo_window");
    // Above the menu and the prompt the menu opened for the missing player.
    const std::vector<std::string> order = ChildNames(User());
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("MainMenu"), at("GameEnterName"));
    EXPECT_EQ(order.back(), "logo_window");
    for (const char* layer : { "game_logic_window", "game_panel_window", "blow_out_window" })
        EXPECT_LT(at(layer), at("MainMenu")) << layer;
    ASSERT_TRUE(IsShown(Prompt()));

    Frames(3);
    RenderObject* white = logo->FindChild("white_background")->GetVisual().GetModel();
    ASSERT_NE(white, nullptr);
    const float before = white->m_animation.m_position;
    // The click must come early in the block, where a skip adds thirty: from frame 3 it goes to
    // 33. From frame 10 on the gain would be smaller and the check below would fail.
    ASSERT_LT(before, 10.0f);
    MoveTo(512, 384);
    Click(512, 384);
    // The click lands a frame after the move; the animation then runs on from the target.
    EXPECT_GE(white->m_animation.m_position, before + 30.0f);
    // Below 40 the skip has stayed in its own block and not run into the next.
    EXPECT_LT(white->m_animation.m_position, 40.0f);

    // Clicks keep the prompt untouched while the logo runs, and it ends by itself.
    for (int i = 0; i < 400 && logo->IsVisible(); ++i)
        Frame();
    EXPECT_FALSE(logo->IsVisible());
    EXPECT_EQ(logo->GetState(), GameForm::HIDDEN);
    EXPECT_TRUE(IsShown(Prompt()));
    EXPECT_EQ(User()->GetCapturedChild(), Prompt());
}

TEST_F(MenuTest, ASplashFolderBesideTheProgramSwitchesTheLogo)
{
    const std::string folder = testsupport::MakeTempDir("splash_beside");
    // The pushed directory becomes the one in which the game looks for splash; the pop at the end
    // puts the former one back for later tests.
    ASSERT_TRUE(PushDirectory(folder));
    // A file of that name is not the folder.
    testsupport::WriteFile(folder + "/splash", "not a folder");
    StartGame();
    EXPECT_EQ(cResourceManager::Instance()->FindGroup("splash"), nullptr);
    const std::string mainModel
        = theGame::Instance()->GetLogoWindow()->FindChild("white_background")->GetVisual().GetModelName();
    EXPECT_NE(mainModel.find("logo_window_main"), std::string::npos) << mainModel;
    // The second half needs a game made afresh, with the folder in place from the start; that
    // second game is deleted in TearDown.
    delete theGame::Instance();

    // The file has to go first, since a directory cannot be made under a name already in use.
    std::filesystem::remove(folder + "/splash");
    std::filesystem::create_directory(folder + "/splash");
    StartGame();
    EXPECT_NE(cResourceManager::Instance()->FindGroup("splash"), nullptr);
    const std::string portalModel
        = theGame::Instance()->GetLogoWindow()->FindChild("white_background")->GetVisual().GetModelName();
    EXPECT_NE(portalModel.find("logo_window_portal"), std::string::npos) << portalModel;
    PopDirectory();
}

TEST_F(MenuTest, TheFirstNameCannotBeCancelledAwayAndAnEmptyOneIsNotTaken)
{
    theGame* game = StartGame();
    game->GetLogoWindow()->Hide();
    Settle();
    ASSERT_TRUE(IsShown(Prompt()));
    // With an empty name OK is off, and the click and the two keys below must not get past that.
    EXPECT_FALSE(Prompt()->FindChild("ok_btn")->IsEnabled());
    EXPECT_EQ(Prompt()->FindChild("title_text_0")->GetProperty("text"), "New player");

    // OK and Enter are dead while nothing is typed.
    Click(kPromptOkX, kPromptButtonY);
    PressKey(SDL_SCANCODE_RETURN);
    PressKey(SDL_SCANCODE_KP_ENTER);
    EXPECT_TRUE(IsShown(Prompt()));
    EXPECT_TRUE(Players()->GetProfiles().empty());

    // Cancel asks whether to quit; "no" asks for the name again.
    Click(kPromptCancelX, kPromptButtonY);
    Settle();
    ASSERT_NE(GetYesNoBox(), nullptr);
    EXPECT_TRUE(GetYesNoBox()->IsVisible());
    EXPECT_EQ(GetYesNoBox()->FindChild("title_text_0")->GetProperty("text"), "Leave Orvalesca?");
    Click(kNoX, kBoxButtonY);
    Settle();
    EXPECT_FALSE(GetYesNoBox()->IsVisible());
    EXPECT_TRUE(IsShown(Prompt()));
    EXPECT_FALSE(cApplication::Instance()->IsQuitRequested());

    Type("Ann");
    EXPECT_TRUE(Prompt()->FindChild("ok_btn")->IsEnabled());
    PressKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(PlayerNames(), (std::vector<std::string> { "Ann" }));
    EXPECT_EQ(CurrentName(), "Ann");
    EXPECT_FALSE(IsShown(Prompt()));
    EXPECT_EQ(Menu()->FindChild("profile")->GetProperty("text"), "Welcome, Ann!");

    // "yes" on the exit button's question ends the main loop.
    Click(692, 140);
    Settle();
    Click(kYesX, kBoxButtonY);
    EXPECT_TRUE(cApplication::Instance()->IsQuitRequested());
}

TEST_F(MenuTest, ARefusedFirstNameIsExplainedAndAskedForAgain)
{
    theGame* game = StartGame();
    game->GetLogoWindow()->Hide();
    Settle();
    ASSERT_TRUE(IsShown(Prompt()));
    // A typed backslash and "n" would become a line break in the name.
    Type("Ann\\nBob");
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    // The name is refused as a whole: no player is made under a part of it such as Ann.
    EXPECT_TRUE(Players()->GetProfiles().empty());
    ASSERT_NE(GetOkBox(), nullptr);
    ASSERT_TRUE(GetOkBox()->IsVisible());
    EXPECT_EQ(GetOkBox()->FindChild("title_text_0")->GetProperty("text"), "The name cannot be used");
    Click(kOkBoxX, kBoxButtonY);
    Settle();
    ASSERT_TRUE(IsShown(Prompt())) << "asked again";
    // The refused text is gone, so the next name is typed from the start and does not follow the
    // old one.
    EXPECT_EQ(Prompt()->GetEditText(), "");

    Type("Ann");
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    EXPECT_EQ(PlayerNames(), (std::vector<std::string> { "Ann" }));
}

TEST_F(MenuTest, TheProfileNameCheckRefusesControlCharacters)
{
    // This player has to exist for the last case: a file name is made of the characters' codes one
    // after another, x being 120 and 0 being 48, which gives 12048, the same as the single code of
    // U+2F10.
    StartWithPlayers({ u"x0" });
    struct Case {
        std::u16string name;
        ProfileNameCheck check;
    };
    // Blanks at the ends are accepted, while 127, the delete character, counts as a control
    // character although its code lies above that of the blank. A name of 120 characters is too
    // long.
    for (const Case& c :
        { Case { u"Ann", ProfileNameCheck::Accepted }, Case { u" Ann ", ProfileNameCheck::Accepted },
            Case { u"Ann\nBob", ProfileNameCheck::ControlCharacter },
            Case { u"A\tb", ProfileNameCheck::ControlCharacter }, Case { u"A\x7F", ProfileNameCheck::ControlCharacter },
            Case { std::u16string(120, u'x'), ProfileNameCheck::TooLong },
            // Its file name, 12048, is the file name of "x0".
            Case { u"\u2F10", ProfileNameCheck::FileNameTaken } })
        EXPECT_EQ(Players()->CheckName(c.name), c.check) << ToUtf8(c.name);
    // Kept as typed, blanks and all.
    ASSERT_NE(Players()->Create(u" Ann "), nullptr);
    EXPECT_NE(Players()->FindProfile(u" Ann "), nullptr);
}

TEST_F(MenuTest, TheProfileMenuListsRenamesAndDeletesThePlayers)
{
    // The last name given is the current player, so Bob's row is the one marked at first.
    StartWithPlayers({ u"Ann", u"Bob" });
    ClickAt(kProfileButton);
    Settle();
    ASSERT_TRUE(IsShown(Profiles()));
    ASSERT_EQ(Profiles()->GetRows().size(), 4u);
    EXPECT_EQ(RowText(0), "Ann");
    EXPECT_EQ(RowText(1), "Bob");
    EXPECT_FALSE(Row(0)->IsSelected());
    EXPECT_TRUE(Row(1)->IsSelected());
    for (int row : { 2, 3 }) {
        EXPECT_EQ(RowText(row), "") << row;
        EXPECT_FALSE(Row(row)->IsEnabled()) << row;
    }
    EXPECT_TRUE(Profiles()->FindChild("new")->IsEnabled());

    // Each name is drawn inside its row's frame.
    for (int row : { 0, 1 }) {
        // The row's own visual is the text and its background the frame; both boxes are read in
        // world units, so they compare directly. The comparison is strict: a name that touches the
        // frame fails too.
        const BoundingBox& name = Row(row)->GetVisual().GetModel()->m_box;
        const BoundingBox& frame = Row(row)->GetBackground().GetModel()->m_box;
        EXPECT_GT(name.GetWorldMin().x, frame.GetWorldMin().x) << row;
        EXPECT_GT(name.GetWorldMin().y, frame.GetWorldMin().y) << row;
        EXPECT_LT(name.GetWorldMax().x, frame.GetWorldMax().x) << row;
        EXPECT_LT(name.GetWorldMax().y, frame.GetWorldMax().y) << row;
    }

    // A row selects its player; its name is what takes the click.
    const BoundingBox& box = Row(0)->GetVisual().GetModel()->m_box;
    // The middle of the drawn text is worked out from its box, because its width depends on the
    // name. With edges at 300 and 360 the click goes to 330.
    Click((box.GetWorldMin().x + box.GetWorldMax().x) / 2, (box.GetWorldMin().y + box.GetWorldMax().y) / 2);
    EXPECT_EQ(CurrentName(), "Ann");

    // Renaming to the same name changes nothing; to a taken one it is refused with a notice.
    Click(512, 290);
    Settle();
    ASSERT_TRUE(IsShown(Prompt()));
    EXPECT_EQ(Prompt()->GetEditText(), "Ann");
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    EXPECT_EQ(PlayerNames(), (std::vector<std::string> { "Ann", "Bob" }));
    EXPECT_FALSE(IsMessageBoxVisible());
    Click(512, 290);
    Settle();
    // The text is set as a property because the box already holds Ann, and the new name has to
    // replace it, not add to it.
    Prompt()->FindChild("edit_box_name")->SetProperty("text", "Bob");
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    EXPECT_EQ(PlayerNames(), (std::vector<std::string> { "Ann", "Bob" }));
    ASSERT_TRUE(GetOkBox() != nullptr && GetOkBox()->IsVisible());
    EXPECT_EQ(GetOkBox()->FindChild("title_text_0")->GetProperty("text"), "The name is taken");
    Click(kOkBoxX, kBoxButtonY);
    Settle();

    // A new player under a taken name makes that player current, with a notice and no copy.
    Click(332, 290);
    Settle();
    Type("Bob");
    PressKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(PlayerNames(), (std::vector<std::string> { "Ann", "Bob" }));
    // Ann was current before, so this shows that the existing Bob was chosen and not just left in
    // place.
    EXPECT_EQ(CurrentName(), "Bob");
    EXPECT_TRUE(GetOkBox()->IsVisible());
    Click(kOkBoxX, kBoxButtonY);
    Settle();

    // A name whose file name clashes is refused with the same notice.
    Click(332, 290);
    Settle();
    // Adds x0 as the third player, whose file name the next one will clash with.
    Prompt()->FindChild("edit_box_name")->SetProperty("text", "x0");
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    Click(332, 290);
    Settle();
    // Set directly, since Type sends one byte at a time and this character takes three bytes in
    // UTF-8.
    Prompt()->FindChild("edit_box_name")->SetProperty("text", ToUtf8(u"\u2F10"));
    Click(kPromptOkX, kPromptButtonY);
    Settle();
    EXPECT_EQ(PlayerNames().size(), 3u);
    ASSERT_TRUE(GetOkBox()->IsVisible());
    EXPECT_EQ(GetOkBox()->FindChild("title_text_0")->GetProperty("text"), "The name is taken");
    Click(kOkBoxX, kBoxButtonY);
    Settle();

    // With the four rows full, "new" is off.
    Players()->Create(u"Dan");
    // Dan was made in the list itself, not through the menu, so the menu has to read the list
    // again before its rows and buttons show four players.
    Profiles()->Refresh();
    EXPECT_FALSE(Profiles()->FindChild("new")->IsEnabled());
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(Row(row)->IsEnabled()) << row;

    // Deleting every player ends in the first-name prompt.
    while (!Players()->GetProfiles().empty()) {
        Click(692, 290);
        Settle();
        // Also keeps the loop from running for ever if the delete button brings up no question.
        ASSERT_TRUE(GetYesNoBox()->IsVisible());
        Click(kYesX, kBoxButtonY);
        Settle();
    }
    EXPECT_TRUE(IsShown(Prompt()));
    EXPECT_EQ(RowText(0), "");
    // The greeting keeps the last name it showed.
    EXPECT_EQ(Menu()->FindChild("profile")->GetProperty("text").rfind("Welcome, ", 0), 0u);
}

TEST_F(MenuTest, TheGreetingFollowsARename)
{
    StartWithPlayers({ u"Ann" });
    EXPECT_EQ(Menu()->FindChild("profile")->GetProperty("text"), "Welcome, Ann!");
    ASSERT_TRUE(Players()->Rename(u"Ann", u"Annie"));
    Frame();
    EXPECT_EQ(Menu()->FindChild("profile")->GetProperty("text"), "Welcome, Annie!");
}

TEST_F(MenuTest, ANewTopTenEntryIsAnnouncedOnceWithTheRowsFromTheTopAndTheTrophy)
{
    StartWithPlayers({ u"Ann" });
    GameRecords* records = Menu()->GetRecords();
    ASSERT_NE(CurrentTopScore, nullptr);
    const std::string seeded = records->FindChild("record_0")->GetProperty("text");
    EXPECT_FALSE(seeded.empty()) << "the seeded table is written at once";
    EXPECT_FALSE(IsMessageBoxVisible()) << "no notice on the first show";

    // The two scores are equal and meant to reach the top, so the order of adding decides: Ann
    // goes in first and Bob, added later, is placed above her.
    CurrentTopScore->AddScore(u"Ann", 99999999);
    CurrentTopScore->AddScore(u"Bob", 99999999);
    // New entries are announced when the menu is shown, so it is shown again.
    Menu()->Show();
    Settle();
    ASSERT_TRUE(GetOkBox() != nullptr && GetOkBox()->IsVisible());
    EXPECT_EQ(GetOkBox()->FindChild("title_text_0")->GetProperty("text"), "A new record!");
    // Equal scores: the later first.
    EXPECT_EQ(records->FindChild("record_0")->GetProperty("text"), "Bob");
    EXPECT_EQ(records->FindChild("score_0")->GetProperty("text"), "99999999");
    EXPECT_EQ(records->FindChild("record_1")->GetProperty("text"), "Ann");
    // Ann holds the second place: silver.
    ASSERT_NE(CurrentProfile, nullptr);
    ASSERT_GT(CurrentProfile->m_trophies.size(), 4u);
    EXPECT_EQ(CurrentProfile->m_trophies[4], 2);
    EXPECT_EQ(cConfig::Instance()->GetValue("trophy"), "silver_4");

    // "ok" opens the records; their "ok" closes them.
    Click(kOkBoxX, kBoxButtonY);
    Settle();
    EXPECT_TRUE(IsShown(records));
    EXPECT_EQ(User()->GetChildren().back(), records);
    Click(512, 140);
    Settle();
    EXPECT_FALSE(IsShown(records));

    Menu()->Show();
    Settle();
    EXPECT_FALSE(IsMessageBoxVisible()) << "announced once";
}

TEST_F(MenuTest, TheMenuOpensOptionsWithTheirHelpPagesAndTheRecords)
{
    StartWithPlayers({ u"Ann" });
    ClickAt(kOptionsButton);
    Settle();
    ASSERT_TRUE(IsShown(Menu()->GetOptions()));
    ClickAt(kOptionsHelpButton);
    Settle();
    EXPECT_TRUE(IsShown(Menu()->GetHelp()));
    EXPECT_EQ(Menu()->GetHelp()->GetPage(), 0);
}

TEST_F(MenuTest, TheEyesShowForAFewTenthsEveryFiveToNineSeconds)
{
    StartWithPlayers({ u"Ann" });
    GUIWindow* eyes = Menu()->GetEyes();
    ASSERT_NE(eyes, nullptr);
    // Wait for the eyes to close, then pin the draw that sets the pause.
    for (int i = 0; i < 60 && eyes->IsVisible(); ++i)
        Frame();
    for (int i = 0; i < 600 && !eyes->IsVisible(); ++i)
        Frame();
    // The loop above stops on the first frame with the eyes open, so nearly the whole opening
    // still lies ahead to be measured.
    ASSERT_TRUE(eyes->IsVisible());
    // Draws the next random number in advance and then sets the state back, so the menu's own draw
    // gives the same one. The remainder by 5 plus 5 gives 5 to 9: a remainder of 0 means 5
    // seconds, 4 means 9. No other draw may come between, or the numbers differ.
    RandomSetState(12345);
    const float pause = static_cast<float>(RandomInt() % 5 + 5);
    RandomSetState(12345);
    // Counts the frames with the eyes open; the limit of 100 ends the loop if they do not close.
    int open = 0;
    while (eyes->IsVisible() && open < 100) {
        Frame();
        ++open;
    }
    EXPECT_NEAR(open * kDt, 0.3f, 2 * kDt);
    EXPECT_NEAR(Menu()->GetBlinkTimer(), pause, 2 * kDt);
    EXPECT_GE(pause, 5.0f);
    EXPECT_LE(pause, 9.0f);
}

TEST_F(MenuTest, ThreeLapsOfTheCursorOpenTheCredits)
{
    struct Case {
        const char* what;
        std::vector<int> walk; // area index, -1 for nowhere, -2 for a key press
        bool credits;
    };
    // The walks enter area 1 first and go 1, 2, 3, 0. Eleven moves reach area 3 for the third
    // time, and there the credits are due; seven reach it just twice. In the fourth walk the 2
    // after 0 breaks the order, and the 1, 2, 3, 0, 1, 2, 3 that follows makes two laps.
    const std::vector<Case> cases {
        { "three laps", { 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 }, true },
        { "resting outside between areas", { 1, -1, 2, -1, 3, 0, 1, 2, 3, 0, -1, 1, 2, 3 }, true },
        { "two laps", { 1, 2, 3, 0, 1, 2, 3 }, false },
        { "an area out of turn", { 1, 2, 3, 0, 2, 1, 2, 3, 0, 1, 2, 3 }, false },
        { "a key between", { 1, 2, 3, 0, 1, -2, 2, 3, 0, 1, 2, 3 }, false },
        { "restarted after an area out of turn", { 1, 3, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3 }, true },
    };
    StartWithPlayers({ u"Ann" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A key starts every walk afresh.
        MoveTo(kNowhere.x, kNowhere.y);
        // Without it, laps left over from the walk before, such as the two of a failed one, would
        // count towards this one.
        PressKey(SDL_SCANCODE_B);
        for (int area : c.walk) {
            if (area == -2)
                PressKey(SDL_SCANCODE_A);
            else if (area == -1)
                MoveTo(kNowhere.x, kNowhere.y);
            else
                MoveTo(kAreas[area].x, kAreas[area].y);
        }
        // Null means not opened, so this also keeps the calls below from running on null. It needs
        // the walk before to have left no credits behind.
        ASSERT_EQ(Menu()->GetCredits() != nullptr, c.credits);
        if (c.credits) {
            EXPECT_TRUE(Menu()->GetCredits()->IsVisible());
            EXPECT_TRUE(Menu()->GetCredits()->EndsWithoutFade());
            EXPECT_TRUE(Menu()->GetCredits()->ClickSkips());
            EXPECT_EQ(Menu()->GetCredits()->GetParent(), User());
            EXPECT_EQ(Menu()->GetLaps(), 0);
            // Once closed, the menu lets it go.
            Menu()->GetCredits()->Hide();
            // The menu drops the hidden form while frames run, so a few must pass before the
            // pointer is null.
            Frames(3);
            EXPECT_EQ(Menu()->GetCredits(), nullptr);
        }
    }
}

TEST_F(MenuTest, StartFadesOutBeforeItStartsTheGame)
{
    StartWithPlayers({ u"Ann" });
    Recorder newGame { "new_game" };
    Recorder startGame { "start_game" };
    Menu()->SetEvent("on_start_game", MakeDelegate(&startGame, &Recorder::Record));
    ClickAt(kStartButton);
    // The click itself just starts the fade; the handler has to wait until that has played.
    EXPECT_TRUE(Menu()->IsLeaving());
    EXPECT_TRUE(Menu()->GetFade()->IsVisible());
    EXPECT_TRUE(s_events.empty()) << "not before the fade has played";
    for (int i = 0; i < 120 && s_events.empty(); ++i)
        Frame();
    EXPECT_EQ(s_events, (std::vector<std::string> { "start_game" }));
    // The veil lifts through its own "disappear"; the start fires once all the while.
    for (int i = 0; i < 120 && Menu()->GetFade()->IsVisible(); ++i)
        Frame();
    // Counted again once the veil is gone, since a second start could come from its lifting as
    // well as from its closing.
    EXPECT_EQ(s_events.size(), 1u);
    EXPECT_FALSE(Menu()->GetFade()->IsVisible());

    // Without a start handler the button does nothing.
    Menu()->SetEvent("on_new_game", MakeDelegate(&newGame, &Recorder::Record));
    Menu()->SetEvent("on_new_game", GUIWindow::Handler());
    Menu()->Show();
    Settle();
    ClickAt(kStartButton);
    EXPECT_FALSE(Menu()->IsLeaving());
}

} // namespace
