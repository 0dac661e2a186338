/*
 * Brings up a small display with rendering, input and the GUI for each test, steps them by hand,
 * and takes them down in an order that respects who depends on whom. Pushed events wait in SDL's
 * queue until Update carries them through the window layer to the input manager and then the GUI.
 * Render draws the result and leaves its frame open, so PixelAt can read it until the next Render
 * or TearDown closes it.
 */
#include "tests/engine/gui/GuiDisplayFixture.h"

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "platform/Window.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <SDL.h>

#include <filesystem>

void GuiDisplayFixture::SetUp()
{
    m_scope = std::make_unique<rendertest::DisplayScope>(
        rendertest::StandardDisplay(), rendertest::DisplayScope::WindowedSettings(kWidth, kHeight));
    m_manager = RenderManager::CreateInstance();
    m_manager->GetRenderSystem()->SetClearColor(Color { 0.0f, 0.0f, 0.0f, 1.0f });
    // Events left over from creating the window are dropped, so that they do not mix with those a
    // test pushes.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(InputManager::CreateInstance()->Init(false));
    GUISystem* gui = GUISystem::CreateInstance();
    gui->Init();
    gui->SetScreenSize(1024.0f, 768.0f);
    cTimerManager::Instance()->dt = 0.1f;
}

void GuiDisplayFixture::TearDown()
{
    // The last Render left its frame open; it is closed while the render system still exists.
    if (m_in_frame && RenderManager::Exists())
        m_manager->GetRenderSystem()->EndFrame();
    guitest::TearDownGui();
    if (InputManager::Exists())
        delete InputManager::Instance();
    // Textures first, while the display they hold surfaces of still exists.
    if (TextureCache::Exists())
        delete TextureCache::Instance();
    if (cResourceManager::Exists())
        delete cResourceManager::Instance();
    if (RenderManager::Exists())
        delete RenderManager::Instance();
    // The timer manager is not deleted here, so its step is put back for whatever runs next in the
    // process.
    cTimerManager::Instance()->dt = 0.0f;
    m_scope.reset();
}

void GuiDisplayFixture::OpenSampleData()
{
    // The counter gives each call in the process its own folder name: "gui_data1", then
    // "gui_data2".
    static int s_copies = 0;
    m_data = testsupport::MakeTempDir("gui_data" + std::to_string(++s_copies));
    for (const char* folder : { "textures", "samples", "models", "particles" })
        std::filesystem::copy(
            std::string(ORV_DATA_DIR) + "/" + folder, m_data + "/" + folder, std::filesystem::copy_options::recursive);
    cResourceManager* resources = cResourceManager::Instance();
    // Types come before AddGroup, because a group indexes its files by the types known when it
    // opens.
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterParticleResourceType(resources);
    resources->AddGroup(m_data);
}

void GuiDisplayFixture::Update()
{
    platform::QueuedMessage message;
    for (;;) {
        if (platform::PeekAppMessage()) {
            platform::GetAppMessage(message);
            platform::DispatchAppMessage(message);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            // An empty message queue alone does not end the loop: SDL may still hold events, so
            // both must be empty.
            break;
        }
    }
    // Input is read after the messages are dispatched and before the GUI uses it, with the same
    // 0.1 s step as the timer.
    InputManager::Instance()->Update(0.1f);
    Gui()->Update();
}

void GuiDisplayFixture::Render()
{
    RenderSystem* system = m_manager->GetRenderSystem();
    if (m_in_frame)
        system->EndFrame();
    m_manager->GetCameraManager()->UpdateViewport();
    m_manager->GetLightManager()->Apply();
    ASSERT_EQ(system->BeginFrame(), 0);
    m_in_frame = true;
    Gui()->Render();
}

std::uint32_t GuiDisplayFixture::PixelAt(float x, float y) const
{
    // GUI point (128, 96) gives column 16 and row 95 - 12 = 83, as rows count from the top.
    // Fractions are cut off, so x must stay below 1024 and y below 768.
    const int px = static_cast<int>(x / 1024.0f * kWidth);
    const int py = kHeight - 1 - static_cast<int>(y / 768.0f * kHeight);
    return rendertest::ReadPixel(px, py);
}

GUISystem* GuiDisplayFixture::Gui() const
{
    return GUISystem::Instance();
}

GUIWindow* GuiDisplayFixture::User() const
{
    return GUIWindowManager::Instance()->GetWindow("user");
}

void GuiDisplayFixture::LoadUnderUser(const std::string& xml)
{
    guitest::LoadInto(*User(), xml);
}

void GuiDisplayFixture::PushMotion(int x, int y)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    // The event names the application's window as its source; x and y are window pixels with y
    // down, and nothing moves until the next Update.
    e.motion.windowID = SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}
