/*
 * Runs a RenderManager on a simulated DirectDraw display and checks its settings, mode recovery,
 * frame output, registration and shutdown. A typical test opens a DisplayScope, creates the
 * manager, drives it and reads back pixels or call counts; locals die in reverse order, so the
 * manager goes while its display is still there. The render settings and cConfig are shared by the
 * whole process, so a test sets the values it depends on. The shutdown tests run in a child
 * process, where a real exit can be observed.
 */
#include "engine/render/RenderManager.h"

#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Updatable.h"
#include "engine/resources/cResourceManager.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace platform;
using rendertest::DisplayScope;
using rendertest::ReadPixel;

namespace {

// The frame as the program's render step runs it.
int RenderFrame(RenderManager& manager)
{
    // TestDevice comes first because it may rebuild the display, and the later steps must then
    // work on the new surfaces. Its result is dropped here; the recovery tests call it themselves
    // before running a frame.
    manager.TestDevice();
    manager.GetCameraManager()->UpdateViewport();
    manager.GetLightManager()->Apply();
    RenderSystem* system = manager.GetRenderSystem();
    system->BeginFrame();
    system->EndFrame();
    return system->Present();
}

// Creating the manager ties config keys to fields of the settings object. A value already in the
// config wins over the field's default, and a later SetValue on a bound key writes through to its
// field.
TEST(RenderManagerTest, SettingsAreBoundPersistentKeysWithTheirDefaults)
{
    DisplayScope scope(rendertest::StandardDisplay());
    GetRenderSettings() = RenderSettings {};
    GetRenderSettings().video_fullscreen = false;
    cConfig* config = cConfig::Instance();
    // The width's key is bare while the height's carries the prefix. The prefixed width set to 640
    // below must have no effect, so the width stays 800.
    config->SetValue("x_size", "800");
    config->SetValue("m_video_mode.y_size", "600");
    config->SetValue("m_video_mode.x_size", "640"); // not a render setting
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    EXPECT_EQ(GetRenderSettings().m_video_mode.x_size, 800);
    EXPECT_EQ(GetRenderSettings().m_video_mode.y_size, 600);
    EXPECT_EQ(cApplication::Instance()->GetClientWidth(), 800);

    const char* keys[] = { "x_size", "m_video_mode.y_size", "m_video_mode.bpp", "video_fullscreen", "video_vsync",
        "video_brightness", "video_contrast", "video_gamma", "render_use_mip_mapping", "render_show_octree_nodes",
        "render_show_faces_edges", "render_show_faces_normals", "render_show_mip_maps", "render_texture_anisotropy",
        "controls_invert_mouse", "screen_capture_take_screenshot_format" };
    const auto& persistent = config->GetPersistentKeys();
    for (const char* key : keys)
        EXPECT_NE(std::find(persistent.begin(), persistent.end(), key), persistent.end()) << key;
    EXPECT_EQ(std::find(persistent.begin(), persistent.end(), "m_video_mode.x_size"), persistent.end());
    EXPECT_EQ(config->GetValue("video_gamma"), "1.000000");
    EXPECT_EQ(config->GetValue("render_texture_anisotropy"), "1");
    EXPECT_EQ(config->GetValue("video_fullscreen"), "false");
    config->SetValue("render_texture_anisotropy", "4");
    EXPECT_EQ(GetRenderSettings().render_texture_anisotropy, 4);
    config->SetValue("x_size", "1024");
    config->SetValue("m_video_mode.y_size", "768");
}

// Read before the manager exists, so the window is made at the size it is shown at; a size the
// manager would repair gives the default.
TEST(RenderManagerTest, ConfiguredWindowSizeIsTheConfiguredOneOrTheDefault)
{
    struct Case {
        const char* width;
        const char* height;
        std::int32_t expectedWidth, expectedHeight;
    };
    cConfig* config = cConfig::Instance();
    // Kept as copies, since the loop overwrites both keys. EXPECT does not leave the test on a
    // mismatch, so the restore at the end still runs.
    const std::string width = config->GetValue("x_size");
    const std::string height = config->GetValue("m_video_mode.y_size");
    // A size is taken or refused as a pair: 800 x 0 gives 1024 x 768, not 800 x 768. Negative and
    // oversized values fall back the same way.
    for (const Case c :
        { Case { "800", "600", 800, 600 }, Case { "1280", "720", 1280, 720 }, Case { "", "", 1024, 768 },
            Case { "800", "0", 1024, 768 }, Case { "-800", "600", 1024, 768 }, Case { "99999", "600", 1024, 768 } }) {
        config->SetValue("x_size", c.width);
        config->SetValue("m_video_mode.y_size", c.height);
        const VideoMode size = RenderManager::ConfiguredWindowSize();
        EXPECT_EQ(size.x_size, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.y_size, c.expectedHeight) << c.width << " x " << c.height;
    }
    config->SetValue("x_size", width);
    config->SetValue("m_video_mode.y_size", height);
}

// The limit itself is not wide: 1920 / 1080 is about 1.78 and passes, 1280 / 1024 is 1.25 and does
// not, and 1400 / 1000 is exactly 1.4 and does not either.
TEST(RenderManagerTest, WideDesktopIsMoreThanOnePointFourWide)
{
    struct Case {
        std::uint32_t w, h;
        bool wide;
    };
    for (const Case c : { Case { 1920, 1080, true }, Case { 1280, 1024, false }, Case { 1400, 1000, false } }) {
        TestDisplay display;
        display.desktop = { c.w, c.h, 32, 60 };
        display.modes = { { c.w, c.h, 32, 60 }, { 1024, 768, 32, 60 } };
        // Scope and manager last for one pass of the loop, so each desktop is detected by a new
        // manager. The window stays 640 x 480, so the desktop size cannot have come from it.
        DisplayScope scope(display, DisplayScope::WindowedSettings(640, 480));
        std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
        EXPECT_EQ(GetRenderSettings().wide_desktop, c.wide) << c.w << "x" << c.h;
        EXPECT_EQ(GetRenderSettings().desktop_video_mode.x_size, static_cast<std::int32_t>(c.w));
    }
}

TEST(RenderManagerTest, FrameClearsToTheClearColourAndPresents)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    // The pixel packs alpha, red, green, blue, so this colour reads back as FF, 00, 7F, FF.
    manager->GetRenderSystem()->SetClearColor(Color { 0.0f, 0.5f, 1.0f, 1.0f });
    EXPECT_EQ(RenderFrame(*manager), DD_OK);
    // Components are packed times 255, truncated: 0.5 gives 0x7F.
    EXPECT_EQ(ReadPixel(0, 0), 0xFF007FFFu);
    EXPECT_EQ(ReadPixel(319, 239), 0xFF007FFFu);
    EXPECT_EQ(GetDDrawTrace().presentBlts, 1u);
}

TEST(RenderManagerTest, WrongModeWhileWindowedResetsTheDisplay)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    const std::uint32_t contexts = GetDDrawTrace().contextsCreated;
    SetTestDesktop({ 1280, 1024, 16, 60 }); // the desktop mode changes under the window
    // A result of 1 reports that the display was rebuilt. It cannot be taken for DD_OK, which is
    // 0, or for a DDERR code, which is negative.
    EXPECT_EQ(manager->TestDevice(), 1);
    EXPECT_EQ(GetDDrawTrace().contextsCreated, contexts + 1);
    RenderSystem* system = manager->GetRenderSystem();
    EXPECT_TRUE(system->AreSurfacesReady());
    EXPECT_FALSE(system->IsModeChangePending());
    // And the frames are presented again.
    const std::uint32_t presents = GetDDrawTrace().presentBlts;
    EXPECT_EQ(RenderFrame(*manager), DD_OK);
    EXPECT_EQ(GetDDrawTrace().presentBlts, presents + 1);
}

TEST(RenderManagerTest, FailedRestoreResetsTheDisplay)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    InjectResult(DDrawCall::TestCooperativeLevel, DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(manager->TestDevice(), DDERR_NOEXCLUSIVEMODE);
    // Recovery takes two calls. The first met the lost exclusive mode and returned that error
    // unchanged; this one gets as far as restoring the surfaces. The failed restore is not passed
    // on: TestDevice rebuilds the display and returns 1.
    InjectResult(DDrawCall::RestoreAllSurfaces, DDERR_GENERIC);
    EXPECT_EQ(manager->TestDevice(), 1);
    EXPECT_TRUE(manager->GetRenderSystem()->AreSurfacesReady());
    const std::uint32_t presents = GetDDrawTrace().presentBlts;
    EXPECT_EQ(RenderFrame(*manager), DD_OK);
    EXPECT_EQ(GetDDrawTrace().presentBlts, presents + 1);
}

TEST(RenderManagerTest, FullScreenToggleKeepsDrawing)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(640, 480));
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    RenderSystem* system = manager->GetRenderSystem();
    for (bool fullScreen : { true, false, true }) {
        GetRenderSettings().video_fullscreen = fullScreen;
        // The changed setting goes through CheckVideoMode before Reset applies it. The clear
        // colour is set after the reset, so the pixel check does not depend on the colour
        // surviving it.
        system->CheckVideoMode();
        system->Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
        EXPECT_EQ(cApplication::Instance()->IsFullScreen(), fullScreen);
        system->SetClearColor(Color { 1.0f, 0.0f, 0.0f, 1.0f });
        EXPECT_EQ(RenderFrame(*manager), DD_OK);
        EXPECT_EQ(ReadPixel(10, 10), 0xFFFF0000u) << fullScreen;
    }
    // Of the three frames, the two full-screen ones are flipped and the windowed one is not.
    EXPECT_EQ(GetDDrawTrace().flips, 2u);
}

TEST(RenderManagerTest, LightsAreEnabledOnceAfterTheyChange)
{
    // The counts sit behind pointers to the test's own variables, so they can be read without
    // going back to the light once it has been handed over.
    struct CountingLight final : Light {
        int* applied;
        int* enabled;
        CountingLight(int* a, int* e)
            : applied(a)
            , enabled(e)
        {}
        void Apply() override { ++*applied; }
        void Enable() override { ++*enabled; }
    };
    DisplayScope scope(rendertest::StandardDisplay());
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    LightManager* lights = manager->GetLightManager();
    int applied = 0, enabled = 0;
    lights->AddLight(new CountingLight(&applied, &enabled));
    EXPECT_TRUE(manager->AreLightsChanged());
    lights->Apply();
    EXPECT_EQ(applied, 1);
    // Switching lighting off enables no light. The first switch on enables it, and the repeated
    // one finds nothing changed, so the count is 1, not 2.
    lights->EnableLighting(false);
    EXPECT_EQ(enabled, 0);
    lights->EnableLighting(true);
    lights->EnableLighting(true);
    EXPECT_EQ(enabled, 1);
    EXPECT_FALSE(manager->AreLightsChanged());
    std::uint32_t lighting = 0;
    m_device->GetRenderState(D3DRENDERSTATE_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
}

// An Updatable enters itself in the manager's list when constructed and leaves it when destroyed.
// That is why b is listed without a call and the list is empty after the block.
TEST(RenderManagerTest, UpdatablesAreListedOnceForTheirLifetime)
{
    struct Counter final : Updatable {
        void Update() override {}
    };
    DisplayScope scope(rendertest::StandardDisplay());
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    {
        Counter a;
        Counter b;
        manager->AddUpdatable(&a); // a second registration is ignored
        // The order is that of first registration; if the repeated call moved a, the list would be
        // b, a.
        EXPECT_EQ(manager->GetUpdatables(), (std::vector<Updatable*> { &a, &b }));
    }
    EXPECT_TRUE(manager->GetUpdatables().empty());
}

} // namespace

namespace {

TEST(RenderManagerTest, ConstructionRegistersTheRenderResourceTypes)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
    std::unique_ptr<RenderManager> manager(RenderManager::CreateInstance());
    // A type is found by file extension, where tga and jpg both lead to texture, or by its own
    // name. The probes are declared after the manager, so they are deleted before it.
    cResourceManager* resources = cResourceManager::Instance();
    // Made by the factories only: never registered, so the test owns them.
    std::unique_ptr<cResource> tga(resources->CreateResourceByExtension("tga", "probe_tga", cResourceDataSource()));
    std::unique_ptr<cResource> jpeg(resources->CreateResourceByExtension("jpg", "probe_jpg", cResourceDataSource()));
    std::unique_ptr<cResource> shader(resources->CreateResource("shader", "probe_shader", cResourceDataSource()));
    EXPECT_STREQ(tga->GetTypeName(), "texture");
    EXPECT_STREQ(jpeg->GetTypeName(), "texture");
    EXPECT_STREQ(shader->GetTypeName(), "shader");
    std::unique_ptr<cResource> model(resources->CreateResourceByExtension("mlf", "probe_mlf", cResourceDataSource()));
    std::unique_ptr<cResource> particle(
        resources->CreateResourceByExtension("psf", "probe_psf", cResourceDataSource()));
    std::unique_ptr<cResource> particles(
        resources->CreateResource("particles", "probe_particles", cResourceDataSource()));
    EXPECT_STREQ(model->GetTypeName(), "model");
    EXPECT_STREQ(particle->GetTypeName(), "particle");
    EXPECT_STREQ(particles->GetTypeName(), "particles");
}

} // namespace

namespace {

// The registry may delete the manager after the process's other statics are gone; its device
// objects and its display's release must still find what they reach then.
TEST(RenderManagerDeathTest, ManagerDeletedAtProcessExitEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys statics but does not unwind the stack, so the DisplayScope's destructor
    // does not run here. The manager comes from Instance, not CreateInstance, so that it is still
    // alive when exit begins.
    EXPECT_EXIT(
        {
            DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
            RenderManager::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The layer's test state is made on first use, after the registry, and so would go before
// it at exit whatever the link order; the display's release still takes injected results.
TEST(RenderManagerDeathTest, ManagerDeletedAtProcessExitStillSeesTheInjectedResults)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The failures are injected after the manager has been made, so creation succeeds and the
    // calls made during exit meet them. Exit code 0 shows that a failing release still ends the
    // process normally.
    EXPECT_EXIT(
        {
            DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::WindowedSettings(320, 240));
            RenderManager::Instance();
            InjectResult(DDrawCall::SetCooperativeLevel, DDERR_GENERIC, 100);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// Game logic makes render objects in tests that have no display: that must not open one.
TEST(RenderManagerDeathTest, UpdatableMadeWithoutAManagerOpensNoDisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child answers through its exit code, 1 if a manager appeared. Existence is checked while
    // the object and its copy are alive and again after both are destroyed, so construction,
    // copying and destruction are covered. std::_Exit skips the static destructors, which keeps
    // shutdown out of the result.
    EXPECT_EXIT(
        {
            struct Logic final : Updatable {
                void Update() override {}
            };
            bool managerAppeared = false;
            {
                Logic logic;
                Logic copy(logic);
                managerAppeared = RenderManager::Exists();
            }
            std::_Exit(managerAppeared || RenderManager::Exists() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
