/*
 * Runs the program's window: it takes the single-instance lock, creates the window, pumps messages
 * and calls update and render between them. Create needs the lock to be free, and Run drives the
 * loop until a quit message arrives or m_quit is set. Messages come through StaticWindowProc to
 * WindowProc, which leaves key state in members for the next frame and passes close requests and
 * activation changes to registered handlers. Losing activation stops the frames, and the loop then
 * waits for messages.
 */
#include "engine/core/cApplication.h"

#include "engine/core/cLog.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/KeyCodes.h"
#include "platform/QuitSignals.h"
#include "platform/Window.h"

#include <string>

cApplication::~cApplication()
{
    platform::CloseInstanceLock(m_instance_lock);
    m_close_handler.Release();
    m_activate_handlers.clear();
}

bool cApplication::LockInstance(const char* className)
{
    // Taken once; later calls repeat the first answer. Create can thus follow an earlier direct
    // call without mistaking this program's own lock for another instance.
    if (!m_lock_taken) {
        m_lock_taken = true;
        // Before the lock shows this instance as running: a termination request from then on
        // becomes the quit message and ends the program through its shutdown, not mid-start.
        platform::StartMessageQueue();
        platform::ForwardQuitSignals();
        // The class name is part of the lock's name, so programs with different class names do not
        // exclude each other.
        m_instance_lock = platform::CreateInstanceLock(std::string(className) + "my_project");
    }
    return !m_instance_lock.alreadyExists;
}

void cApplication::LogInstanceLockProblem() const
{
    if (!m_instance_lock.problem.empty())
        LOG_WARNING("%s", m_instance_lock.problem.c_str());
}

bool cApplication::Create(const WindowCreateInfo& info, const char* className, const char* title)
{
    m_place_x = m_place_y = m_place_width = m_place_height = 1;

    // Another instance runs: leave quietly; the lock stays ours to close until destruction.
    if (!LockInstance(className))
        return false;

    m_key_flag = false;
    if (!platform::RegisterWindowClass(className, &cApplication::StaticWindowProc)) {
        LOG_ERROR("Class registering failed (%s)", platform::LastErrorText());
        return false;
    }

    m_instance = info.instance;
    m_parent = info.parent;
    const platform::WindowStyle style = m_parent ? platform::WindowStyle::Child : platform::WindowStyle::Popup;
    m_window = platform::CreateAppWindow(className, title, style, m_parent, info.width, info.height);
    if (!m_window) {
        LOG_ERROR("Creation window failed (%s)", platform::LastErrorText());
        return false;
    }
    if (platform::IsHeadlessDisplay())
        LOG_WARNING(
            "No display: the \"%s\" video driver draws offscreen and nothing is seen", platform::VideoDriverName());
    if (info.showCommand != 0)
        platform::ShowAppWindow(m_window);
    return true;
}

int cApplication::Run(const UpdateStep& update, const RenderStep& render)
{
    m_running = true;
    m_active = true;
    if (m_quit)
        return 0;

    platform::QueuedMessage msg;
    while (!m_quit) {
        // One message per pass: a frame is drawn only when the queue is empty, so input already
        // waiting is seen by the next update.
        if (platform::PeekAppMessage()) {
            if (!platform::GetAppMessage(msg))
                break; // the quit message
            platform::DispatchAppMessage(msg);
        } else if (m_active) {
            const std::uint32_t now = platform::GetTickCount();
            // The first frame measures against itself and gets a dt of 0, not a span from before
            // the loop.
            if (m_first_frame) {
                m_previous_tick = now;
                m_first_frame = false;
            }
            // Unsigned difference, so a wrap of the tick counter gives the short real interval.
            float dt = static_cast<float>(now - m_previous_tick) / 1000.0f;
            // A 16 ms gap gives 0.016; a 250 ms stall or a long spell of inactivity is cut to 0.1,
            // which bounds how far one update can step.
            if (dt >= 0.1f)
                dt = 0.1f;
            m_previous_tick = now;
            if (!update(dt))
                m_quit = true; // this frame still renders
            render();
            // Cleared after the render, so a key press dispatched between frames is visible to one
            // update and one render. Several presses before a frame leave just the last one's
            // code.
            m_key_flag = false;
        } else {
            platform::WaitAppMessage();
        }
    }
    return static_cast<int>(msg.wparam);
}

bool cApplication::Quit()
{
    m_quit = true;
    return true;
}

bool cApplication::SetWindowMode(int x, int y, int width, int height, bool fullScreen)
{
    if (fullScreen) {
        m_place_x = 0;
        m_place_y = 0;
        m_place_width = width;
        m_place_height = height;
        platform::PlaceWindow(m_window, 0, 0, width, height, true);
    } else if (m_parent) {
        // A child window sits at its parent's origin: x and y are not used, and the m_place_
        // members keep their earlier values.
        platform::PlaceWindow(m_window, 0, 0, width, height, false);
    } else {
        // The layer's windows are sized by their client area, so the outer rectangle is the
        // requested one; the frame the window manager adds lies outside it.
        m_place_x = x;
        m_place_y = y;
        m_place_width = width;
        m_place_height = height;
        platform::PlaceWindow(m_window, x, y, width, height, false);
    }
    m_client_rect = WindowRect { 0, 0, width, height };
    m_full_screen = fullScreen;
    return true;
}

platform::Cursor* cApplication::SetCursor(platform::Cursor* cursor)
{
    platform::Cursor* previous = m_cursor;
    m_cursor = cursor;
    platform::ShowCursorImage(cursor);
    return previous;
}

void cApplication::SetCloseHandler(const cSharedPtr<cDelegate<bool>>& handler)
{
    m_close_handler = handler;
}

void cApplication::AddActivateHandler(const cSharedPtr<cDelegate<bool>>& handler)
{
    // Equal delegates count as one, so registering twice still gives one call per change, and one
    // removal is enough.
    for (const auto& listed : m_activate_handlers)
        if (DelegatesEqual(listed, handler))
            return;
    m_activate_handlers.push_back(handler);
}

void cApplication::RemoveActivateHandler(const cSharedPtr<cDelegate<bool>>& handler)
{
    std::erase_if(m_activate_handlers,
        [&](const cSharedPtr<cDelegate<bool>>& listed) { return DelegatesEqual(listed, handler); });
}

void cApplication::OnCloseRequest()
{
    // With no handler the request is dropped, since WindowProc returns 0 without the default
    // handling.
    if (m_close_handler)
        m_close_handler->Invoke(m_quit);
}

void cApplication::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Before Run the state is recorded but not announced, and Run then sets it to true without
    // telling the listeners.
    if (!m_running)
        return;
    // A listener may register another one; walk a copy.
    const auto handlers = m_activate_handlers;
    // A handler removed during the walk is still called this time, since the copy holds it.
    for (const auto& handler : handlers)
        if (handler)
            handler->Invoke(active);
}

char16_t cApplication::KeyCodeToWideChar(std::uintptr_t code)
{
    // One byte of the single-byte code page, which here is Latin-1: the byte is the code unit.
    return static_cast<char16_t>(code & 0xFF);
}

std::intptr_t cApplication::WindowProc(
    platform::Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    switch (message) {
    // Destroying the window ends Run through the queue: the posted quit message makes
    // GetAppMessage return false.
    case platform::MSG_DESTROY:
        platform::PostQuitAppMessage(0);
        return 0;
    case platform::MSG_PAINT:
        return 0;
    case platform::MSG_ACTIVATEAPP:
        SetActive(wparam == 1);
        return 0;
    case platform::MSG_SETCURSOR:
        platform::ShowCursorImage(m_cursor);
        return 0;
    case platform::MSG_KEYDOWN:
        m_key_flag = true;
        m_char_flag = false;
        m_key_char = KeyCodeToWideChar(wparam);
        return 0;
    case platform::MSG_CHAR:
        // Control characters (backspace, tab, enter) come as key codes only.
        if (wparam >= 32) {
            // When a character follows its key message before the next frame, it replaces the key
            // code; m_char_flag tells which of the two m_key_char holds.
            m_char_flag = true;
            m_key_flag = true;
            m_key_char = static_cast<char16_t>(wparam);
        }
        return 0;
    case platform::MSG_SYSKEYDOWN:
        // Alt+F4 goes the way of SC_CMD_CLOSE, and returning here keeps it from showing up as a
        // key press.
        if ((lparam & platform::KEY_ALT_BIT) != 0 && wparam == platform::VK_CODE_F4) {
            OnCloseRequest();
            return 0;
        }
        m_key_flag = true;
        m_char_flag = false;
        m_key_char = KeyCodeToWideChar(wparam);
        return platform::DefaultWindowProc(window, message, wparam, lparam);
    case platform::MSG_SYSCOMMAND:
        switch (wparam) {
        case platform::SC_CMD_CLOSE:
            OnCloseRequest();
            return 0;
        case platform::SC_CMD_SCREENSAVE:
            return 0;
        default:
            return platform::DefaultWindowProc(window, message, wparam, lparam);
        }
    default:
        return platform::DefaultWindowProc(window, message, wparam, lparam);
    }
}

std::intptr_t cApplication::StaticWindowProc(
    platform::Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    // The class is registered with a plain function, which carries no object; messages reach
    // theirs through Instance().
    return Instance()->WindowProc(window, message, wparam, lparam);
}
