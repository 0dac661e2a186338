#pragma once

// The application window and its message queue, shaped like the desktop window API the
// engine was designed against: a class with a window procedure, one popup window, a
// queue of messages that are peeked, taken and dispatched one at a time.

#include <cstdint>

namespace platform {

struct Window; // opaque; owned by the layer

using WindowProc
    = std::intptr_t (*)(Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// Message numbers carried through the queue.
enum Message : std::uint32_t {
    MSG_NONE = 0,
    MSG_DESTROY = 0x0002,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_ACTIVATEAPP = 0x001C,
    MSG_SETCURSOR = 0x0020,
    MSG_KEYDOWN = 0x0100,
    MSG_CHAR = 0x0102,
    MSG_SYSKEYDOWN = 0x0104,
    MSG_SYSCOMMAND = 0x0112,
};

// wParam values of MSG_SYSCOMMAND.
enum SysCommand : std::uintptr_t {
    SC_CMD_CLOSE = 0xF060,
    SC_CMD_RESTORE = 0xF120,
    SC_CMD_SCREENSAVE = 0xF140,
};

// Bit 29 of a key message's lParam: the Alt key was held.
constexpr std::intptr_t KEY_ALT_BIT = 1 << 29;

struct QueuedMessage {
    Window* window { nullptr };
    std::uint32_t message { MSG_NONE };
    std::uintptr_t wparam { 0 };
    std::intptr_t lparam { 0 };
};

enum class WindowStyle { Popup, Child };

// Registers the procedure that receives the messages of windows made with this class name.
bool RegisterWindowClass(const char* className, WindowProc proc);

// Creates the window hidden, its client area width x height (640 x 480 where either is 0);
// null on failure, with the reason in LastErrorText().
Window* CreateAppWindow(
    const char* className, const char* title, WindowStyle style, Window* parent, int width = 0, int height = 0);
void ShowAppWindow(Window* window);
// Outer placement in screen pixels; fullScreen switches to a borderless desktop-sized window.
void PlaceWindow(Window* window, int x, int y, int width, int height, bool fullScreen);
void ClientSize(Window* window, int& width, int& height);
const char* LastErrorText();

// True when the video driver only renders offscreen: nothing the program draws is seen.
bool IsHeadlessDisplay();
const char* VideoDriverName();

// Starts the queue before any window exists. From then on a termination request (SIGTERM,
// SIGINT) waits in it as the quit message instead of ending the process on the spot, so a
// request made during start-up ends the program through its normal shutdown and saves.
bool StartMessageQueue();

// The queue. PeekAppMessage never blocks; GetAppMessage blocks until a message (or an OS
// event that becomes one) is there. WaitAppMessage blocks the same way but for at most
// APP_MESSAGE_WAIT_MS: some window systems hold an event back until a later pump of their
// queue (the focus of a restored window among them), and only a pump brings it in.
constexpr int APP_MESSAGE_WAIT_MS = 250;
bool PeekAppMessage();
bool GetAppMessage(QueuedMessage& out);
void DispatchAppMessage(const QueuedMessage& msg);
void WaitAppMessage();
void PostQuitAppMessage(int exitCode);
std::intptr_t DefaultWindowProc(Window* window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

// Listeners see every raw OS event before it becomes a message (the input devices keep their
// state from these).
struct OsEvent;
using RawEventListener = void (*)(const OsEvent& event, void* user);
void AddRawEventListener(RawEventListener listener, void* user);
void RemoveRawEventListener(RawEventListener listener, void* user);

} // namespace platform
