#include "platform/CursorPosition.h"

#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

namespace platform {

namespace {

// The last position seen, relative to the window the event named; window 0 means screen
// coordinates (the position taken from the system before any event arrived).
struct LastPosition {
    Uint32 windowId { 0 };
    int x { 0 };
    int y { 0 };
};

LastPosition g_last;

void OnRawEvent(const OsEvent& event, void*)
{
    const SDL_Event& e = event.sdl;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        g_last = LastPosition { e.motion.windowID, e.motion.x, e.motion.y };
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        g_last = LastPosition { e.button.windowID, e.button.x, e.button.y };
        break;
    default:
        break;
    }
}

// The listener is never removed: it stays valid for the whole process, also while the
// window layer's own statics go away at exit.
void StartTracking()
{
    static const bool started = [] {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_GetGlobalMouseState(&g_last.x, &g_last.y);
        AddRawEventListener(&OnRawEvent, nullptr);
        return true;
    }();
    (void)started;
}

void WindowOrigin(Uint32 windowId, int& x, int& y)
{
    x = y = 0;
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr)
        SDL_GetWindowPosition(window, &x, &y);
}

} // namespace

void GetCursorClientPosition(Window* window, int& x, int& y)
{
    StartTracking();
    x = g_last.x;
    y = g_last.y;
    SDL_Window* target = SdlWindowOf(window);
    if (!target || SDL_GetWindowID(target) == g_last.windowId)
        return;
    // Through the screen: from the event's window to the target's client area.
    int fromX = 0, fromY = 0;
    WindowOrigin(g_last.windowId, fromX, fromY);
    int toX = 0, toY = 0;
    SDL_GetWindowPosition(target, &toX, &toY);
    x += fromX - toX;
    y += fromY - toY;
}

} // namespace platform
