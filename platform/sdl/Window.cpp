// The window and message queue over SDL. SDL delivers OS events; this file turns each into
// zero or more messages of the desktop-window shape the engine expects and hands them out
// one at a time, so the application's loop can handle one message per pass and run a frame
// only when nothing waits.

#include "platform/Window.h"

#include "platform/KeyCodes.h"
#include "platform/sdl/OsEvent.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowIcon.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct Window {
    SDL_Window* sdl { nullptr };
    WindowProc proc { nullptr };
    Window* parent { nullptr };
};

namespace {

struct Listener {
    RawEventListener fn;
    void* user;
};

struct State {
    std::map<std::string, WindowProc> classes;
    std::vector<Window*> windows;
    std::deque<QueuedMessage> queue;
    std::vector<Listener> listeners;
    std::string lastError;
};

// Never destroyed: managers deleted by the singleton registry at exit, after the other statics
// are gone, still close their devices and remove their listeners here.
State& S()
{
    static auto* state = new State();
    return *state;
}

bool EnsureVideo()
{
    // The close button is a close command for the handler to answer, never a quit by itself;
    // left alone SDL follows the close of the last window with a quit event. Set also when
    // another part of the layer started video first.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        S().lastError = SDL_GetError();
        return false;
    }
    return true;
}

Window* FindWindow(Uint32 sdlId)
{
    for (Window* w : S().windows)
        if (SDL_GetWindowID(w->sdl) == sdlId)
            return w;
    return S().windows.empty() ? nullptr : S().windows.back();
}

void Post(Window* w, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    S().queue.push_back(QueuedMessage { w, message, wparam, lparam });
}

// Text arrives as UTF-8; the application takes characters as UTF-16 code units.
void PostText(Window* w, const char* utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        std::uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;
            continue;
        }
        ++p;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Post(w, MSG_CHAR, 0xD800 + (cp >> 10), 0);
            Post(w, MSG_CHAR, 0xDC00 + (cp & 0x3FF), 0);
        } else {
            Post(w, MSG_CHAR, cp, 0);
        }
    }
}

void Translate(const SDL_Event& e)
{
    const OsEvent event { e };
    for (const Listener& l : std::vector<Listener>(S().listeners))
        l.fn(event, l.user);

    switch (e.type) {
    case SDL_QUIT:
        Post(nullptr, MSG_QUIT, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        Window* w = FindWindow(e.window.windowID);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Post(w, MSG_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Post(w, MSG_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // The title bar's close button is the window's close command.
            Post(w, MSG_SYSCOMMAND, SC_CMD_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Post(w, MSG_PAINT, 0, 0);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN: {
        Window* w = FindWindow(e.key.windowID);
        const std::uint32_t vk = VirtualKeyFromScancode(e.key.keysym.scancode);
        if (vk == 0)
            break;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        std::intptr_t lparam = e.key.keysym.scancode << 16;
        if (alt)
            lparam |= KEY_ALT_BIT;
        Post(w, alt ? MSG_SYSKEYDOWN : MSG_KEYDOWN, vk, lparam);
        break;
    }
    case SDL_TEXTINPUT:
        PostText(FindWindow(e.text.windowID), e.text.text);
        break;
    default:
        break;
    }
}

} // namespace

SDL_Window* SdlWindowOf(Window* window)
{
    return window ? window->sdl : nullptr;
}

Window* MainWindow()
{
    return S().windows.empty() ? nullptr : S().windows.back();
}

bool RegisterWindowClass(const char* className, WindowProc proc)
{
    if (!className || !proc) {
        S().lastError = "invalid class";
        return false;
    }
    if (!EnsureVideo())
        return false;
    S().classes[className] = proc;
    return true;
}

Window* CreateAppWindow(const char* className, const char* title, WindowStyle, Window* parent, int width, int height)
{
    auto cls = S().classes.find(className ? className : "");
    if (cls == S().classes.end()) {
        S().lastError = "window class not registered";
        return nullptr;
    }
    // SDL has no child windows; a child is a window of its own placed by its owner. The
    // window's framebuffer is chosen here, once: the render targets' 8-bit colour without
    // alpha and the depth and stencil of the z-buffer the engine asks for, so that the 3D
    // device can draw straight into it.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
    SDL_Window* sdl = SDL_CreateWindow(
        title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!sdl) {
        S().lastError = SDL_GetError();
        return nullptr;
    }
    SetBuiltInIcon(sdl);
    auto* w = new Window { sdl, cls->second, parent };
    S().windows.push_back(w);
    return w;
}

void ShowAppWindow(Window* window)
{
    if (!window)
        return;
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
}

void PlaceWindow(Window* window, int x, int y, int width, int height, bool fullScreen)
{
    if (!window)
        return;
    if (fullScreen) {
        SDL_SetWindowSize(window->sdl, width, height);
        SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(window->sdl, 0);
        SDL_SetWindowSize(window->sdl, width, height);
        SDL_SetWindowPosition(window->sdl, x, y);
    }
    SDL_ShowWindow(window->sdl);
}

void ClientSize(Window* window, int& width, int& height)
{
    width = height = 0;
    if (window)
        SDL_GetWindowSize(window->sdl, &width, &height);
}

const char* LastErrorText()
{
    return S().lastError.c_str();
}

bool IsHeadlessDisplay()
{
    const char* name = SDL_GetCurrentVideoDriver();
    return !name || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

const char* VideoDriverName()
{
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

bool StartMessageQueue()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        return true;
    // The event subsystem is what turns SIGTERM and SIGINT into the quit event.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        S().lastError = SDL_GetError();
        return false;
    }
    return true;
}

bool PeekAppMessage()
{
    // Events that become no message (motion, key releases, clicks: the input devices take
    // those from the listeners) are taken here until one gives a message or none waits, so
    // they never cost a frame each: a fast mouse sends more of them than frames could take.
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return !S().queue.empty();
    SDL_Event e;
    while (S().queue.empty() && SDL_PollEvent(&e))
        Translate(e);
    return !S().queue.empty();
}

bool GetAppMessage(QueuedMessage& out)
{
    while (S().queue.empty()) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e))
            return false;
        Translate(e);
    }
    out = S().queue.front();
    S().queue.pop_front();
    return out.message != MSG_QUIT;
}

void DispatchAppMessage(const QueuedMessage& msg)
{
    if (msg.window && msg.window->proc)
        msg.window->proc(msg.window, msg.message, msg.wparam, msg.lparam);
}

void WaitAppMessage()
{
    if (!S().queue.empty())
        return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, APP_MESSAGE_WAIT_MS))
        Translate(e);
}

void PostQuitAppMessage(int exitCode)
{
    Post(nullptr, MSG_QUIT, static_cast<std::uintptr_t>(exitCode), 0);
}

std::intptr_t DefaultWindowProc(Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t)
{
    switch (message) {
    case MSG_SYSCOMMAND:
        if (wparam == SC_CMD_CLOSE && window && window->proc)
            return window->proc(window, MSG_CLOSE, 0, 0);
        if (wparam == SC_CMD_RESTORE && window)
            SDL_RestoreWindow(window->sdl);
        return 0;
    case MSG_CLOSE:
        // Closing destroys the window; its procedure hears of it before it goes.
        if (window) {
            SDL_HideWindow(window->sdl);
            if (window->proc)
                window->proc(window, MSG_DESTROY, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

void AddRawEventListener(RawEventListener listener, void* user)
{
    S().listeners.push_back(Listener { listener, user });
}

void RemoveRawEventListener(RawEventListener listener, void* user)
{
    auto& v = S().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.fn == listener && l.user == user; }),
        v.end());
}

} // namespace platform
