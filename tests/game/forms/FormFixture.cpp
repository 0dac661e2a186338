/*
 * Sets up the GUI for form tests and steps it one frame at a time. SetUp fixes the time step, and
 * StartGui then has to run before the first Frame, because it creates the input manager and the
 * GUI. The mouse helpers turn GUI points into window pixels, push an SDL event and run a Frame,
 * which drains the event queue, updates input and keeps the rendered picture in m_screen.
 * LitWithin reads that picture, so it needs a frame drawn beforehand. TearDown deletes the
 * managers that exist and resets the time step.
 */
#include "tests/game/forms/FormFixture.h"

#include "engine/core/InputManager.h"
#include "engine/core/LocalizationManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/IconObject.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/ShopButton.h"
#include "platform/Window.h"
#include "tests/support/SdlEvents.h"

void FormFixture::SetUp()
{
    FontFixture::SetUp();
    RegisterSoundResourceType(cResourceManager::Instance());
    cTimerManager::Instance()->dt = kDt;
}

void FormFixture::TearDown()
{
    // Instance() is called only behind Exists(), so that tearing down does not create a manager
    // just to delete it.
    if (LocalizationManager::Exists())
        delete LocalizationManager::Instance();
    if (GameFramework::ProfileManager::Exists())
        delete GameFramework::ProfileManager::Instance();
    // Sounds a test played hold their resources: they go before the resources do, and the
    // next test starts without them.
    if (cSoundManager::Exists())
        delete cSoundManager::Instance();
    if (cSoundSystem::Exists())
        delete cSoundSystem::Instance();
    // Tests may change the step; it goes back to zero here and SetUp sets it again for the next
    // test.
    cTimerManager::Instance()->dt = 0.0f;
    FontFixture::TearDown();
}

void FormFixture::StartGui(bool withBuildData)
{
    OpenResources(withBuildData);
    if (withBuildData) {
        InitGui();
    } else {
        // Only what the test's own folder holds: no fonts.
        ASSERT_TRUE(InputManager::CreateInstance()->Init(false));
        GUISystem::CreateInstance()->Init();
    }
    GUIFactory::Instance()->RegisterType("button_shop", &CreateShopButtonWindow);
    GUIFactory::Instance()->RegisterType("icon", &CreateIconWindow);
    // Events left over from opening the window are dropped, so the first Frame sees only what the
    // test pushes.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void FormFixture::Frame()
{
    platform::QueuedMessage message;
    // The loop ends only when no message is ready and SDL's queue is empty too. An empty peek
    // alone is not the end while events still wait.
    for (;;) {
        if (platform::PeekAppMessage()) {
            platform::GetAppMessage(message);
            platform::DispatchAppMessage(message);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            break;
        }
    }
    InputManager::Instance()->Update(kDt);
    m_screen = RunGuiFrame();
    // Cleared after the GUI has run, so a key noticed in this frame does not count again in the
    // next.
    cApplication::Instance()->m_key_flag = false;
}

void FormFixture::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

namespace {

Uint32 WindowId()
{
    return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
}

} // namespace

namespace {

// The window pixel that shows the GUI point, for the window's current client size.
int PixelX(float x)
{
    return static_cast<int>(x * static_cast<float>(cApplication::Instance()->GetClientWidth()) / 1024.0f);
}

int PixelY(float y)
{
    // GUI y grows upwards and window y downwards: in a client area 768 high, y = 40 becomes pixel
    // row 728.
    const int height = cApplication::Instance()->GetClientHeight();
    return height - static_cast<int>(y * static_cast<float>(height) / 768.0f);
}

} // namespace

void FormFixture::MoveTo(float x, float y)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = PixelX(x);
    e.motion.y = PixelY(y);
    SDL_PushEvent(&e);
    Frame();
}

// Takes three frames: the move, the press and the release. Tests that count time have to include
// them.
void FormFixture::Click(float x, float y)
{
    MoveTo(x, y);
    Press(x, y);
    Release(x, y);
}

void FormFixture::Press(float x, float y)
{
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, PixelX(x), PixelY(y));
    Frame();
}

void FormFixture::Release(float x, float y)
{
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, PixelX(x), PixelY(y));
    Frame();
}

// Counts the pixels whose lowest and third bytes both exceed 160. The box excludes x1 and y1 and
// must lie inside the picture, since the index is not checked. Rows are stored from the top, so y
// = 0 reads the last one.
int FormFixture::LitWithin(float x0, float y0, float x1, float y1)
{
    int lit = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            const std::uint32_t pixel
                = m_screen[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)];
            lit += ((pixel >> 16) & 0xFF) > 160 && (pixel & 0xFF) > 160 ? 1 : 0;
        }
    }
    return lit;
}

GUIWindow* FormFixture::User() const
{
    return GUIWindowManager::Instance()->GetWindow("user");
}
