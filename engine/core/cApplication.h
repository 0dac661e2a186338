#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"
#include "platform/InstanceLock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
struct Window;
struct Cursor;
}

struct WindowCreateInfo {
    void* instance { nullptr };
    int showCommand { 1 };
    platform::Window* parent { nullptr };
    // The client size the window is made at, before the render system places it; 0 leaves
    // it to the platform layer.
    int width { 0 };
    int height { 0 };
};

struct WindowRect {
    std::int32_t left { 0 };
    std::int32_t top { 0 };
    std::int32_t right { 0 };
    std::int32_t bottom { 0 };
};

// Owns the program's one window and runs the main loop: one message per pass, a frame only
// when the queue is empty and the application is active, and a wait for the next message
// while it is not.
class cApplication final : public Singletone<cApplication>
{
public:
    using UpdateStep = std::function<bool(float)>;
    using RenderStep = std::function<bool()>;

    ~cApplication() override;

    // Takes the single-instance lock; false when another instance holds it. Create does this
    // itself when it has not been done, but the entry asks first so that a second start never
    // touches the running instance's log.
    bool LockInstance(const char* className);
    // Logs why the lock's own file could not be used, if it could not: the lock is taken
    // before the log has its file.
    void LogInstanceLockProblem() const;

    bool Create(const WindowCreateInfo& info, const char* className, const char* title);
    int Run(const UpdateStep& update, const RenderStep& render);
    bool Quit();
    bool SetWindowMode(int x, int y, int width, int height, bool fullScreen);
    platform::Cursor* SetCursor(platform::Cursor* cursor);
    platform::Cursor* GetCursor() const { return m_cursor; }
    void SetCloseHandler(const cSharedPtr<cDelegate<bool>>& handler);
    void AddActivateHandler(const cSharedPtr<cDelegate<bool>>& handler);
    // Takes every listed delegate equal to this one off the list; a listener that goes before
    // the application calls it so that no handler outlives its object.
    void RemoveActivateHandler(const cSharedPtr<cDelegate<bool>>& handler);

    std::intptr_t WindowProc(
        platform::Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    static std::intptr_t StaticWindowProc(
        platform::Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

    platform::Window* GetWindow() const { return m_window; }
    // The window given as parent at creation; null for a top-level window.
    platform::Window* GetParentWindow() const { return m_parent; }
    void* GetInstanceHandle() const { return m_instance; }
    int GetClientWidth() const { return m_client_rect.right - m_client_rect.left; }
    int GetClientHeight() const { return m_client_rect.bottom - m_client_rect.top; }
    bool IsFullScreen() const { return m_full_screen; }
    bool IsActive() const { return m_active; }
    bool IsQuitRequested() const { return m_quit; }

    // The last key record, for text entry: a character (from typed text) or a key code.
    bool m_char_flag { false };
    bool m_key_flag { false };
    char16_t m_key_char { 0 };

private:
    friend class Singletone<cApplication>;
    cApplication() = default;

    void OnCloseRequest();
    void SetActive(bool active);
    static char16_t KeyCodeToWideChar(std::uintptr_t code);

    bool m_quit { false };
    bool m_running { false };
    bool m_active { false };
    platform::Window* m_window { nullptr };
    platform::Window* m_parent { nullptr };
    platform::InstanceLock m_instance_lock;
    bool m_lock_taken { false };
    void* m_instance { nullptr };
    platform::Cursor* m_cursor { nullptr };
    WindowRect m_client_rect;
    bool m_full_screen { false };
    std::int32_t m_place_x { 1 }, m_place_y { 1 }, m_place_width { 1 }, m_place_height { 1 };
    bool m_first_frame { true };
    std::uint32_t m_previous_tick { 0 };
    std::vector<cSharedPtr<cDelegate<bool>>> m_activate_handlers;
    cSharedPtr<cDelegate<bool>> m_close_handler;
};
