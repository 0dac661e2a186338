// A player for the entry test: the real program (GameMain, as main.cpp runs it) with a script
// that, between frames, pushes the SDL events a player's close button and mouse make and
// watches the exit box. A timer thread only wakes the script; every step runs on the main
// thread inside the program's own event pump, and at most one step a presented frame, so a
// slow machine never sees a press and its release arrive in one frame. Prints one line per failed check and "done"
// when the script ran to its end, into the file ORV_PLAYER_REPORT names; the exit code is the
// program's.

#include "app/GameEntry.h"
#include "engine/core/Singletone.h"
#include "engine/core/cApplication.h"
#include "game/flow/Game.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/GameYesNoBox.h"
#include "game/framework/MessageBoxes.h"
#include "platform/D3D7.h"
#include "platform/DDrawTesting.h"
#include "platform/Window.h"
#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/players/ScriptedRun.h"
#include "tests/support/SdlEvents.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern platform::IDirect3DDevice7* m_device;

namespace {

constexpr int kHeight = 768;
// The buttons' centres in the box's layout, in GUI units (one a pixel in a 1024 x 768 window).
constexpr int kYesX = 402;
constexpr int kNoX = 622;
constexpr int kButtonY = 290;

int s_step = 0;
int s_wait = 0;
std::vector<std::string> s_failures;
int s_title_pixels = -1;
std::uint32_t s_frames_seen = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok)
        s_failures.push_back(what);
}

Uint32 WindowId()
{
    return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
}

void PushClose()
{
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = x;
    e.motion.y = kHeight - y;
    SDL_PushEvent(&e);
}

// Lit pixels where the box's title is drawn, in the frame last drawn.
int TitlePixels()
{
    std::vector<std::uint32_t> argb;
    const platform::RECT title { 232, kHeight - 504, 792, kHeight - 456 };
    if (m_device == nullptr || platform::Failed(m_device->ReadPixels(title, argb)))
        return -1;
    int lit = 0;
    for (const std::uint32_t pixel : argb)
        lit += ((pixel >> 16) & 0xFF) > 160 && (pixel & 0xFF) > 160 ? 1 : 0;
    return lit;
}

int BoxState()
{
    const GameFramework::GameYesNoBox* box = GameFramework::GetYesNoBox();
    return box == nullptr ? -1 : box->GetState();
}

// Frames presented so far, windowed or flipped.
std::uint32_t PresentedFrames()
{
    const platform::DDrawTrace& trace = platform::GetDDrawTrace();
    return trace.presentBlts + trace.flips;
}

// The script: one step per presented frame; a step that waits for the box returns early.
void Step()
{
    if (!theGame::Exists() || PresentedFrames() == s_frames_seen)
        return;
    s_frames_seen = PresentedFrames();
    if (s_wait > 0) {
        --s_wait;
        return;
    }
    switch (s_step) {
    case 0: {
        // A first start plays the logo, then asks for a name: the script runs once that prompt
        // is up, or a slow machine would see the logo hand its input over mid-script.
        const GameFramework::GameLogoWindow* logo = theGame::Instance()->GetLogoWindow();
        const GameFramework::GameEnterName* prompt = GameFramework::GetEnterNameBox();
        if ((logo != nullptr && logo->IsVisible()) || prompt == nullptr
            || prompt->GetState() != GameFramework::GameForm::WORKING)
            return;
        Check(!GameFramework::IsMessageBoxVisible(), "a box before the close request");
        Check(TitlePixels() == 0, "title pixels before the close request");
        PushClose();
        break;
    }
    case 1:
        if (BoxState() != GameFramework::GameForm::WORKING)
            return;
        s_title_pixels = TitlePixels();
        Check(s_title_pixels > 200, "the exit question's title is not drawn: " + std::to_string(s_title_pixels));
        // A second close while the box is up changes nothing.
        PushClose();
        break;
    case 2:
        Check(BoxState() == GameFramework::GameForm::WORKING, "the second close request changed the box");
        PushMotion(kNoX, kButtonY);
        break;
    case 3:
        testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, kNoX, kHeight - kButtonY);
        break;
    case 4:
        testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, kNoX, kHeight - kButtonY);
        break;
    case 5:
        if (GameFramework::IsMessageBoxVisible())
            return;
        Check(BoxState() == GameFramework::GameForm::HIDDEN, "\"no\" left the box shown");
        s_wait = 2;
        break;
    case 6:
        Check(TitlePixels() == 0, "title pixels after \"no\"");
        Check(!cApplication::Instance()->IsQuitRequested(), "\"no\" ended the program");
        PushClose();
        break;
    case 7:
        if (BoxState() != GameFramework::GameForm::WORKING)
            return;
        PushMotion(kYesX, kButtonY);
        break;
    case 8:
        testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, kYesX, kHeight - kButtonY);
        break;
    case 9:
        testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, kYesX, kHeight - kButtonY);
        break;
    default:
        return;
    }
    ++s_step;
    // The events of a step go through a frame or two before the next step looks.
    s_wait = s_wait > 0 ? s_wait : 1;
}

std::vector<std::string> Report()
{
    std::vector<std::string> lines = s_failures;
    lines.push_back("title pixels " + std::to_string(s_title_pixels));
    lines.push_back(s_step == 10 ? "done" : "stopped at step " + std::to_string(s_step));
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    return testsupport::RunScriptedProgram(argc, argv, &Step, &Report);
}
