// A player for the entry test: the real program with a script that walks the start-up and the
// main menu as a new player would, through pushed SDL events between frames: the logo (skipped
// by a click), the first name typed and confirmed with Enter, the options, the help, the
// records, the players menu, the hidden cursor walk to the credits, and the exit question
// answered "yes"; or, with ORV_PLAYER_SCRIPT=play, the main menu's start into the journal and
// the first level, then the close button and "yes". One step a presented frame, each waiting for what it needs; prints
// one line per failed check and "done" when the script ran to its end, into the file ORV_PLAYER_REPORT names.

#include "app/GameEntry.h"
#include "engine/core/Singletone.h"
#include "engine/core/cApplication.h"
#include "engine/gui/GUIWindowManager.h"
#include "game/board/CellManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Profile.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameHelp.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/GameOptions.h"
#include "game/framework/GameProfile.h"
#include "game/framework/GameRecords.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StageScreen.h"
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

void StartUp()
{
    WaitFor("the logo", [] { return Working(theGame::Instance()->GetLogoWindow()); });
    Do("the logo over everything", [] {
        const GUIWindow* logo = theGame::Instance()->GetLogoWindow();
        Check(logo->GetParent()->GetChildren().back() == logo, "the logo is not drawn last");
        Check(Working(GetEnterNameBox()), "no name prompt under the logo");
    });
    Click(512, 384);
    WaitFor("the logo's end", [] { return Gone(theGame::Instance()->GetLogoWindow()); });
    for (const char* letter : { "A", "n", "n" })
        Do(std::string("type ") + letter, [letter] { testsupport::PushText(WindowId(), letter); });
    Key(SDL_SCANCODE_RETURN);
    WaitFor("the first player", [] { return Gone(GetEnterNameBox()) && GetProfileList()->GetCurrent() != nullptr; });
    Do("the greeting", [] {
        Check(ToUtf8(GetProfileList()->GetCurrent()->GetName()) == "Ann", "the player is not Ann");
        Check(Menu()->FindChild("profile")->GetProperty("text") == "Welcome, Ann!", "no greeting");
    });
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

// Waits for the stage flow's state, clicking through any comics page or dialogue on the way.
void WaitForState(const std::string& what, int state)
{
    WaitFor(what, [state] {
        if (!FlowIsCurrent())
            return false;
        GameLogic* flow = Flow();
        if (flow->GetState() == state)
            return true;
        if (flow->IsDialogShown() || flow->GetState() == 2 || flow->GetState() == 6) {
            static bool down = false;
            down = !down;
            testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, down, 512, kHeight / 2);
        }
        return false;
    });
}

// From the main menu's start into the journal and the first level.
void StartTheFirstLevel()
{
    // The stages' minigames count as solved: this walk plays none of them.
    Do("the minigames solved", [] {
        for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages)
            CurrentProfile->m_minigames_done[stage.minigame] = true;
    });
    Click(332, 300);
    WaitForState("the journal", 3);
    WaitFor("the journal shown",
        [] { return Working(Flow()->GetStageScreen()) && !Flow()->GetStageScreen()->IsPageTurnRunning(); });
    Do("the journal's first stage", [] {
        Check(Flow()->GetStageIndex() == 0 && Flow()->GetLevelIndex() == 0, "not the first level");
        Check(!Menu()->IsVisible(), "the main menu is still shown");
    });
    // The journal can still be settling after the story (its stage animation, the capture the
    // pages hand back), so the player clicks "play" again while it stays open, as a person would.
    MoveTo(880, 60);
    WaitFor("the journal's play button taken", [] {
        static int frames = 0;
        if (Flow()->GetState() != 3)
            return true;
        ++frames;
        if (frames % 20 == 1 || frames % 20 == 2)
            testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, frames % 20 == 1, 880, kHeight - 60);
        return false;
    });
    WaitForState("the first level", 9);
    WaitFor(
        "the board", [] { return Flow()->GetGameScreen()->IsVisible() && Flow()->GetGameScreen()->GetPhase() >= 2; });
    Do("the level's board", [] {
        Check(!Flow()->GetStageScreen()->IsVisible(), "the journal is still shown over the level");
        Check(!CellManager::Instance()->GetCells().empty(), "no board");
    });
}

void BuildScript()
{
    StartUp();
    const char* script = std::getenv("ORV_PLAYER_SCRIPT");
    if (script != nullptr && std::string(script) == "play") {
        StartTheFirstLevel();
    } else {
        WalkTheMenus();
    }
    CloseAndSayYes();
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
