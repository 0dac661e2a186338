// A player for the entry test: the real program with a script that walks the start-up and the
// main menu as a new player would, through pushed SDL events between frames: the logo (skipped
// by a click), the first name typed and confirmed with Enter, the options, the help, the
// records, the players menu, the hidden cursor walk to the credits, and the exit question
// answered "yes"; or, with ORV_PLAYER_SCRIPT=play, the main menu's start through the stage's
// story into the journal and the first level, out by the in-game menu to the main menu, then
// the developer player to the last level, won by Page Down, through the game's end and the
// records trophy's room back to the main menu, whose exit button and "yes" end the run. One step
// a presented frame, each waiting for what it needs; prints one line per failed check and
// "done" when the script ran to its end, into the file ORV_PLAYER_REPORT names.

#include "app/GameEntry.h"
#include "engine/core/Singletone.h"
#include "engine/core/cApplication.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/RenderObject.h"
#include "game/board/CellManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameHelp.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/GameOkBox.h"
#include "game/framework/GameOptions.h"
#include "game/framework/GameProfile.h"
#include "game/framework/GameRecords.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/screens/CompleteScreen.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OrvalescaShop.h"
#include "game/screens/StageScreen.h"
#include "game/screens/TrophyScreen.h"
#include "platform/DDrawTesting.h"
#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/players/ScriptedRun.h"
#include "tests/support/SdlEvents.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace GameFramework;

namespace {

constexpr int kHeight = 768;
// Frames a step may wait before the script gives up.
constexpr int kPatience = 600;

struct Step {
    std::string what;
    std::function<bool()> run; // true when the step is done
};

std::vector<Step> s_steps;
std::size_t s_step = 0;
int s_waited = 0;
std::vector<std::string> s_failures;
std::uint32_t s_frames_seen = 0;

Uint32 WindowId()
{
    return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
}

MainMenu* Menu()
{
    return theGame::Instance()->GetMainMenu();
}

bool Working(const GameForm* form)
{
    return form != nullptr && form->IsVisible() && form->GetState() == GameForm::WORKING;
}

bool Gone(const GameForm* form)
{
    return form == nullptr || !form->IsVisible();
}

void Check(bool ok, const std::string& what)
{
    if (!ok)
        s_failures.push_back(what);
}

void Do(const std::string& what, std::function<void()> action)
{
    s_steps.push_back({ what, [action] {
                           action();
                           return true;
                       } });
}

void WaitFor(const std::string& what, std::function<bool()> condition)
{
    s_steps.push_back({ what, condition });
}

void MoveTo(int x, int y)
{
    Do("move", [x, y] { testsupport::PushMotion(WindowId(), x, kHeight - y, 0, 0); });
}

void Click(int x, int y)
{
    MoveTo(x, y);
    Do("press", [x, y] { testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, x, kHeight - y); });
    Do("release", [x, y] { testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, x, kHeight - y); });
}

void Key(SDL_Scancode key)
{
    Do("key down", [key] { testsupport::PushKey(WindowId(), key, true); });
    Do("key up", [key] { testsupport::PushKey(WindowId(), key, false); });
}

// A press the script made, released on the next frame at the same place: a step never ends
// with the button held, which would leave the next click without its fresh press.
struct HeldPress {
    bool held { false };
    int x { 0 };
    int y { 0 };
};
HeldPress s_held;

void PressAt(int x, int y)
{
    testsupport::PushMotion(WindowId(), x, kHeight - y, 0, 0);
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, x, kHeight - y);
    s_held = { true, x, y };
}

// True when a held press was released this frame.
bool ReleaseHeld()
{
    if (!s_held.held)
        return false;
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, s_held.x, kHeight - s_held.y);
    s_held.held = false;
    return true;
}

// A press on the middle of the window's model as last drawn; false while it is not shown.
bool PressOn(const GUIWindow* window)
{
    if (window == nullptr || !window->IsVisible() || window->GetVisual().GetModel() == nullptr)
        return false;
    const Vector3 centre = window->GetVisual().GetModel()->m_box.GetCenter();
    PressAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
    return true;
}

// A click on the window once it is shown: the press in one frame, the release in the next.
void ClickOn(const std::string& what, std::function<GUIWindow*()> find)
{
    WaitFor(what, [find] { return PressOn(find()); });
    Do("release", [] { ReleaseHeld(); });
}

// The first name is read once the program runs (the developer's comes from the configuration).
void StartUp(std::string (*name)())
{
    WaitFor("the logo", [] { return Working(theGame::Instance()->GetLogoWindow()); });
    Do("the logo over everything", [] {
        const GUIWindow* logo = theGame::Instance()->GetLogoWindow();
        Check(logo->GetParent()->GetChildren().back() == logo, "the logo is not drawn last");
        Check(Working(GetEnterNameBox()), "no name prompt under the logo");
    });
    Click(512, 384);
    WaitFor("the logo's end", [] { return Gone(theGame::Instance()->GetLogoWindow()); });
    WaitFor("the name typed", [name] {
        static std::size_t typed = 0;
        const std::string text = name();
        if (typed == text.size())
            return true;
        testsupport::PushText(WindowId(), text.substr(typed++, 1).c_str());
        return false;
    });
    Key(SDL_SCANCODE_RETURN);
    WaitFor("the first player", [] { return Gone(GetEnterNameBox()) && GetProfileList()->GetCurrent() != nullptr; });
    Do("the greeting", [name] {
        Check(ToUtf8(GetProfileList()->GetCurrent()->GetName()) == name(), "the player is not " + name());
        Check(Menu()->FindChild("profile")->GetProperty("text") == "Welcome, " + name() + "!", "no greeting");
    });
}

std::string Ann()
{
    return "Ann";
}

std::string TheDeveloper()
{
    return ToUtf8(Profile::GetDeveloperProfileName());
}

void CloseAndSayYes()
{
    Do("close", [] {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
    });
    WaitFor("the exit question", [] { return Working(GetYesNoBox()); });
    Click(402, 290);
}

void WalkTheMenus()
{

    Click(332, 220);
    WaitFor("the options", [] { return Working(Menu()->GetOptions()); });
    Click(692, 290);
    WaitFor("the help pages", [] { return Working(Menu()->GetHelp()); });
    Click(812, 200);
    WaitFor("the second help page", [] { return Menu()->GetHelp()->GetPage() == 1; });
    Click(512, 200);
    WaitFor("the help pages closed", [] { return Gone(Menu()->GetHelp()); });
    Click(692, 200);
    WaitFor("the options closed", [] { return Gone(Menu()->GetOptions()); });

    Click(332, 140);
    WaitFor("the help", [] { return Working(Menu()->GetHelpScreen()); });
    Click(512, 210);
    WaitFor("the help closed", [] { return Gone(Menu()->GetHelpScreen()); });

    Click(692, 220);
    WaitFor("the records", [] { return Working(Menu()->GetRecords()); });
    Do("the records' rows",
        [] { Check(!Menu()->GetRecords()->FindChild("record_0")->GetProperty("text").empty(), "no records"); });
    Click(512, 140);
    WaitFor("the records closed", [] { return Gone(Menu()->GetRecords()); });

    Click(692, 300);
    WaitFor("the players menu", [] { return Working(Menu()->GetProfileMenu()); });
    Click(512, 190);
    WaitFor("the players menu closed", [] { return Gone(Menu()->GetProfileMenu()); });

    // Options, records, exit, then start, three times round the title picture's corners.
    const int areas[4][2] = { { 302, 670 }, { 722, 670 }, { 722, 450 }, { 302, 450 } };
    MoveTo(512, 40);
    for (int lap = 0; lap < 3; ++lap) {
        for (int area = lap == 0 ? 1 : 0; area < 4; ++area)
            MoveTo(areas[area][0], areas[area][1]);
    }
    WaitFor("the credits", [] { return Menu()->GetCredits() != nullptr; });
}

GameLogic* Flow()
{
    return static_cast<GameLogic*>(theGame::Instance()->GetStageFlow());
}

bool FlowIsCurrent()
{
    return theGame::Instance()->GetCurrentState() == theGame::Instance()->GetStageFlow();
}

// Time the script first saw a tutorial hint up; 0 while none is.
Uint32 s_hint_seen = 0;

// One click through whatever the journey meets before its goal: a comics page or a dialogue, a
// tutorial hint once it has stood its second, the shop (by its play button), the results (by
// their back button), the trophy room (a click moves the reveal on, then its back button), the
// rune's continue prompt.
void ClickThroughTheWay()
{
    if (!FlowIsCurrent())
        return;
    GameLogic* flow = Flow();
    const int state = flow->GetState();
    if (flow->IsHintShown() && !flow->GetGameScreen()->IsVisible()) {
        if (s_hint_seen == 0)
            s_hint_seen = SDL_GetTicks();
        if (SDL_GetTicks() - s_hint_seen > 1200) {
            s_hint_seen = 0;
            PressAt(512, 384);
        }
        return;
    }
    s_hint_seen = 0;
    if (flow->IsDialogShown() || state == 2 || state == 6) {
        PressAt(512, 384);
        return;
    }
    OrvalescaShop* shop = flow->GetShop();
    if (state == 4 && Working(shop)) {
        PressOn(shop->FindChild("play_button"));
        return;
    }
    CompleteScreen* results = flow->GetCompleteScreen();
    if (results != nullptr && results->IsVisible()) {
        // A click before the end of the count skips to it.
        if (results->GetState() == GameForm::WORKING
            && (results->GetRevealStage() < 7 || !PressOn(results->FindChild("back_to_game"))))
            PressAt(512, 384);
        return;
    }
    TrophyScreen* room = flow->GetStageScreen()->GetTrophyScreen();
    if (Working(room)) {
        if (!PressOn(room->FindChild("back_button")))
            PressAt(512, 384);
        return;
    }
    if (flow->GetGameScreen()->GetContinuePrompt()->IsVisible())
        PressAt(512, 384);
}

// Waits for the condition, clicking through the journey's way to it.
void Proceed(const std::string& what, std::function<bool()> condition)
{
    WaitFor(what, [condition] {
        if (ReleaseHeld())
            return false;
        if (condition())
            return true;
        ClickThroughTheWay();
        return false;
    });
}

bool JournalWorking()
{
    return FlowIsCurrent() && Flow()->GetState() == 3 && Working(Flow()->GetStageScreen())
        && !Flow()->GetStageScreen()->IsPageTurnRunning();
}

bool BoardRunning()
{
    return FlowIsCurrent() && Flow()->GetState() == 9 && Flow()->GetGameScreen()->IsVisible()
        && Flow()->GetGameScreen()->GetPhase() >= 2;
}

bool MenuWorking()
{
    return theGame::Instance()->GetCurrentState() == theGame::Instance()->GetMenuState() && Working(Menu());
}

// From the main menu's start through the stage's story into the journal and the first level,
// then out by the in-game menu.
void PlayTheFirstLevel()
{
    // The stages' minigames count as solved: this walk plays none of them.
    Do("the minigames solved", [] {
        for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages)
            CurrentProfile->m_minigames_done[stage.minigame] = true;
    });
    Click(332, 300);
    Proceed("the journal", [] { return JournalWorking(); });
    Do("the journal's first stage", [] {
        Check(Flow()->GetStageIndex() == 0 && Flow()->GetLevelIndex() == 0, "not the first level");
        Check(!Menu()->IsVisible(), "the main menu is still shown");
    });
    // One click on "play", right after the story, is enough.
    Click(880, 60);
    WaitFor("the journal's play button taken", [] { return Flow()->GetState() != 3; });
    Proceed("the first level", [] { return BoardRunning(); });
    Do("the level's board", [] {
        Check(!Flow()->GetStageScreen()->IsVisible(), "the journal is still shown over the level");
        Check(!CellManager::Instance()->GetCells().empty(), "no board");
    });
    ClickOn(
        "the in-game menu's button", [] { return GamePanel::Instance()->GetPanelForm()->FindChild("menu_button"); });
    WaitFor("the in-game menu", [] { return Working(GamePanel::Instance()->GetMenu()); });
    ClickOn("its exit to the main menu", [] { return GamePanel::Instance()->GetMenu()->FindChild("exit_to_menu"); });
    // No click on the way: the board's prompts do not hold the way out.
    WaitFor("the main menu again", [] { return MenuWorking(); });
    Do("the level left", [] { Check(!Flow()->GetGameScreen()->IsVisible(), "the board is still shown"); });
}

// The developer picks the level before the last in the journal, ends it with Page Down, and the
// journal turns to the last level; back in the main menu with a score for the top of the
// records, whose trophy opens the room over the menu, closed by clicks.
void PageDownToTheLastLevel()
{
    Do("the developer's profile", [] {
        Check(CurrentProfile->m_developer, "the player is no developer");
        Check(CurrentProfile->m_stage_progress == static_cast<int>(GameLogicConfig::Instance()->m_stages.size()),
            "not every stage is open");
        // The walk reads no hint: a level's swap lesson would wait for a swap.
        CurrentProfile->m_hints_shown.assign(Profile::HintCount, true);
    });
    Click(332, 300);
    Proceed("the developer's journal", [] { return JournalWorking(); });
    ClickOn("the last stage's card", [] { return Flow()->GetStageScreen()->FindChild("center_card"); });
    WaitFor("the last stage",
        [] { return Flow()->GetStageIndex() == static_cast<int>(GameLogicConfig::Instance()->m_stages.size()) - 1; });
    ClickOn("the bookmark before the last", [] {
        const int last = static_cast<int>(Flow()->GetCurrentStage()->levels.size()) - 1;
        return Flow()->GetStageScreen()->FindChild("button_zakladka_in_" + std::to_string(last - 1));
    });
    WaitFor("the level before the last",
        [] { return Flow()->GetLevelIndex() == static_cast<int>(Flow()->GetCurrentStage()->levels.size()) - 2; });
    ClickOn("play", [] { return Flow()->GetStageScreen()->FindChild("play_button"); });
    Proceed("its board", [] { return BoardRunning() && Flow()->GetGameScreen()->GetPhase() == 2; });
    // Counted on release: nothing ends while the key is down.
    Do("page down pressed", [] { testsupport::PushKey(WindowId(), SDL_SCANCODE_PAGEDOWN, true); });
    Do("still playing", [] { Check(Flow()->GetGameScreen()->GetPhase() == 2, "the level ended on the press"); });
    Do("page down released", [] { testsupport::PushKey(WindowId(), SDL_SCANCODE_PAGEDOWN, false); });
    WaitFor("the level ended", [] { return Flow()->GetGameScreen()->GetPhase() >= 3 || Flow()->GetState() != 9; });
    Do("won", [] { Check(Flow()->GetGameScreen()->GetLevelCompleteText()->IsVisible(), "not won"); });
    Proceed("the journal on the last level", [] { return JournalWorking(); });
    Do("the last level", [] {
        Check(Flow()->IsLastLevel(), "the journal is not on the last level");
        Check(CurrentProfile->m_medals[Flow()->GetStageIndex() * 1000 + Flow()->GetLevelIndex() - 1] > 0,
            "no medal for the level won");
        CurrentProfile->m_score = 100000000;
    });
    ClickOn("the journal's back button", [] { return Flow()->GetStageScreen()->FindChild("back_button"); });
    WaitFor("the records trophy's room over the main menu",
        [] { return MenuWorking() && Working(Flow()->GetStageScreen()->GetTrophyScreen()); });
    WaitFor("the room closed by clicks", [] {
        if (ReleaseHeld())
            return false;
        TrophyScreen* room = Flow()->GetStageScreen()->GetTrophyScreen();
        if (Gone(room))
            return true;
        if (Working(room) && !PressOn(room->FindChild("back_button")))
            PressAt(512, 384);
        return false;
    });
    ClickOn("the new record's ok", [] { return Working(GetOkBox()) ? GetOkBox()->FindChild("ok") : nullptr; });
    WaitFor("the records", [] { return Working(Menu()->GetRecords()); });
    Click(512, 140);
    WaitFor("the records closed", [] { return Gone(Menu()->GetRecords()) && MenuWorking(); });
}

void LeaveByTheExitButton()
{
    ClickOn("the main menu's exit", [] { return Menu()->FindChild("exit_btn"); });
    WaitFor("the exit question", [] { return Working(GetYesNoBox()); });
    Click(402, 290);
}

void BuildScript()
{
    const char* chosen = std::getenv("ORV_PLAYER_SCRIPT");
    const std::string script = chosen != nullptr ? chosen : "";
    if (script == "play") {
        StartUp(&Ann);
        PlayTheFirstLevel();
        LeaveByTheExitButton();
    } else if (script == "developer") {
        StartUp(&TheDeveloper);
        PageDownToTheLastLevel();
        LeaveByTheExitButton();
    } else {
        StartUp(&Ann);
        WalkTheMenus();
        CloseAndSayYes();
    }
}

void RunStep()
{
    if (!theGame::Exists())
        return;
    const platform::DDrawTrace& trace = platform::GetDDrawTrace();
    if (trace.presentBlts + trace.flips == s_frames_seen || s_step >= s_steps.size())
        return;
    s_frames_seen = trace.presentBlts + trace.flips;
    if (s_steps[s_step].run()) {
        ++s_step;
        s_waited = 0;
    } else if (++s_waited > kPatience) {
        std::string where;
        if (theGame::Exists() && FlowIsCurrent())
            where = " (stage flow in state " + std::to_string(Flow()->GetState()) + ")";
        if (GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user"))
            where += user->GetCapturedChild() != nullptr
                ? " (input held by " + user->GetCapturedChild()->GetName() + ")"
                : " (no input capture)";
        s_failures.push_back("gave up waiting for " + s_steps[s_step].what + where);
        s_step = s_steps.size();
        // Ends the run, so the test reads the report at once instead of timing out.
        cApplication::Instance()->Quit();
    }
}

std::vector<std::string> Report()
{
    std::vector<std::string> lines = s_failures;
    lines.push_back(s_step == s_steps.size()
            ? "done"
            : "stopped at " + std::to_string(s_step) + " of " + std::to_string(s_steps.size()));
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    BuildScript();
    return testsupport::RunScriptedProgram(argc, argv, &RunStep, &Report);
}
