/*
 * Wake posts a privately registered SDL event, and OnEvent answers it by calling the script step.
 * SDL runs timer callbacks on a thread of its own, so Wake does nothing but post. The two
 * file-level variables are set before the timer starts.
 */
#include "tests/players/ScriptedRun.h"

#include "app/GameEntry.h"
#include "engine/core/Singletone.h"
#include "platform/Window.h"
#include "platform/sdl/OsEvent.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

Uint32 s_tick_event = 0;
void (*s_step)() = nullptr;

void OnEvent(const platform::OsEvent& event, void*)
{
    if (event.sdl.type == s_tick_event)
        s_step();
}

Uint32 Wake(Uint32 interval, void*)
{
    SDL_Event e {};
    e.type = s_tick_event;
    SDL_PushEvent(&e);
    // Returning the interval keeps the timer repeating; 0 would cancel it.
    return interval;
}

} // namespace

int RunScriptedProgram(int argc, char** argv, void (*step)(), std::vector<std::string> (*report)())
{
    s_step = step;
    SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    s_tick_event = SDL_RegisterEvents(1);
    platform::AddRawEventListener(&OnEvent, nullptr);
    const SDL_TimerID timer = SDL_AddTimer(20, &Wake, nullptr);
    const int code = GameMain(argc, argv);
    SDL_RemoveTimer(timer);
    platform::RemoveRawEventListener(&OnEvent, nullptr);
    SingletoneBase::DestroyAll();
    const char* path = std::getenv("ORV_PLAYER_REPORT");
    // With the variable unset the lines are discarded, but report() still runs.
    std::ofstream out(path != nullptr ? path : "/dev/null");
    for (const std::string& line : report())
        out << line << "\n";
    SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    return code;
}

} // namespace testsupport
