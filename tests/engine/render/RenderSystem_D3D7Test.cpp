/*
 * Checks how RenderSystem_D3D7 chooses a display mode and a device, recovers from lost surfaces,
 * paces its presents and handles a reset. Each test describes a display, opens it with a
 * DisplayScope and creates the render system inside that scope, so the system is gone before the
 * display is. InjectResult makes chosen driver calls fail. The outcome is read from return values,
 * from the counters and flags of GetDDrawTrace, and from captured stderr. Settings changed through
 * GetRenderSettings take effect on a running system, which several tests use to switch vsync or
 * full screen.
 */
#include "engine/render/RenderSystem_D3D7.h"

#include "engine/core/cApplication.h"
#include "engine/render/RenderManager.h"
#include "tests/engine/render/RenderTestSupport.h"

#include "platform/DDrawTesting.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace platform;
using rendertest::DisplayScope;

namespace {

// One row pairs a display and the wanted settings with the window expected from them. The position
// x, y is compared for windowed rows only.
struct ModeCase {
    const char* name;
    TestDisplay display;
    RenderSettings settings;
    int width, height, x, y;
    bool fullScreen;
    std::uint32_t displayModeBpp; // 0: no SetDisplayMode
};

TestDisplay Display(TestDisplayMode desktop, std::vector<TestDisplayMode> modes)
{
    TestDisplay d;
    d.desktop = desktop;
    d.modes = std::move(modes);
    return d;
}

// The window the display was made in, as the application and the video driver see it.
void ExpectWindow(const ModeCase& c)
{
    cApplication* app = cApplication::Instance();
    EXPECT_EQ(app->GetClientWidth(), c.width) << c.name;
    EXPECT_EQ(app->GetClientHeight(), c.height) << c.name;
    EXPECT_EQ(app->IsFullScreen(), c.fullScreen) << c.name;
    if (!c.fullScreen) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(SdlWindowOf(app->GetWindow()), &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
    // A nonzero depth means the driver was switched to a mode of exactly this size and depth, with
    // exclusive access. Zero means there was no switch and no exclusive access.
    const DDrawTrace& trace = GetDDrawTrace();
    if (c.displayModeBpp) {
        EXPECT_EQ(trace.displayMode.width, static_cast<std::uint32_t>(c.width)) << c.name;
        EXPECT_EQ(trace.displayMode.height, static_cast<std::uint32_t>(c.height)) << c.name;
        EXPECT_EQ(trace.displayMode.bpp, c.displayModeBpp) << c.name;
        EXPECT_EQ(trace.cooperativeFlags & DDSCL_EXCLUSIVE, DDSCL_EXCLUSIVE) << c.name;
    } else {
        EXPECT_EQ(trace.setDisplayModeCalls, 0u) << c.name;
        EXPECT_EQ(trace.cooperativeFlags & DDSCL_EXCLUSIVE, 0u) << c.name;
    }
    // Stops here when no device was made, because the viewport is read through it. The viewport
    // has to cover the whole client area.
    ASSERT_NE(m_device, nullptr);
    D3DVIEWPORT7 vp;
    m_device->GetViewport(&vp);
    EXPECT_EQ(vp.dwWidth, static_cast<std::uint32_t>(c.width)) << c.name;
    EXPECT_EQ(vp.dwHeight, static_cast<std::uint32_t>(c.height)) << c.name;
}

TEST(RenderSystem_D3D7Test, DisplayModeChoiceSizesPlacesAndSwitchesTheWindow)
{
    const std::vector<TestDisplayMode> fourModes { { 1280, 1024, 32, 60 }, { 1024, 768, 32, 60 }, { 800, 600, 32, 60 },
        { 640, 480, 32, 60 } };
    // Windows are expected in the centre of the desktop: 1024 x 768 on 1280 x 1024 gives (1280 -
    // 1024) / 2 = 128 and (1024 - 768) / 2 = 128, and 800 x 600 on 1024 x 768 gives 112 and 84.
    // The rows also cover the fallbacks: a smaller window, a 24-bit mode, the desktop's own mode,
    // and a window in place of full screen.
    const ModeCase cases[] = {
        { "configured window fits the desktop", Display({ 1280, 1024, 32, 60 }, fourModes),
            DisplayScope::WindowedSettings(1024, 768), 1024, 768, 128, 128, false, 0 },
        { "window as large as the desktop takes the largest 4:3 mode below it",
            Display({ 1024, 768, 32, 60 }, fourModes), DisplayScope::WindowedSettings(1024, 768), 800, 600, 112, 84,
            false, 0 },
        { "no 4:3 mode above 640x480 fits: the configured size",
            Display({ 1024, 768, 32, 60 }, { { 1024, 768, 32, 60 }, { 640, 480, 32, 60 } }),
            DisplayScope::WindowedSettings(1024, 768), 1024, 768, 0, 0, false, 0 },
        { "full screen in the configured mode", Display({ 1280, 1024, 32, 60 }, fourModes),
            DisplayScope::FullScreenSettings(1024, 768, 32), 1024, 768, 0, 0, true, 32 },
        { "a 24-bit mode serves a wanted depth of 32",
            Display({ 1280, 1024, 32, 60 }, { { 1024, 768, 24, 60 }, { 800, 600, 24, 60 } }),
            DisplayScope::FullScreenSettings(1024, 768, 32), 1024, 768, 0, 0, true, 24 },
        { "a wide desktop runs full screen in its own mode",
            Display({ 1920, 1080, 32, 60 }, { { 1920, 1080, 32, 60 }, { 1024, 768, 32, 60 } }),
            DisplayScope::FullScreenSettings(1024, 768, 32), 1920, 1080, 0, 0, true, 32 },
        { "an unlisted full-screen mode falls back to a window",
            Display({ 1280, 1024, 32, 60 }, { { 800, 600, 32, 60 } }), DisplayScope::FullScreenSettings(1024, 768, 32),
            1024, 768, 128, 128, false, 0 },
    };
    for (const ModeCase& c : cases) {
        DisplayScope scope(c.display, c.settings);
        RenderManager* manager = RenderManager::CreateInstance();
        ExpectWindow(c);
        // The manager is deleted while the display of this row is still open; the next row then
        // starts with a new display and a new manager.
        delete manager;
    }
}

TEST(RenderSystem_D3D7Test, FailedHardwareDeviceSwitchesToTheSoftwareRasterizer)
{
    DisplayScope scope(rendertest::StandardDisplay());
    // The failure is meant for the first device creation only, so the hardware attempt fails and
    // the software attempt that follows can succeed.
    InjectResult(DDrawCall::CreateDevice, DDERR_OUTOFVIDEOMEMORY);
    testing::internal::CaptureStderr();
    auto system = std::make_unique<RenderSystem_D3D7>();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Failed to create m_d3d device"), std::string::npos);
    EXPECT_NE(log.find("Switching to the software rasterizer"), std::string::npos);
    EXPECT_TRUE(GetDDrawTrace().createdDevice == IID_IDirect3DRGBDevice);
    EXPECT_FALSE(system->GetChosenDevice()->hardware_rasterization);
    // The capability lines are written for the start and again for the software device.
    std::size_t lines = 0;
    for (std::size_t at = log.find("Maximal texture units: 2"); at != std::string::npos;
         at = log.find("Maximal texture units: 2", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
    // A complete frame shows that the software device is usable and not merely created.
    EXPECT_EQ(system->BeginFrame(), DD_OK);
    EXPECT_EQ(system->EndFrame(), DD_OK);
}

TEST(RenderSystem_D3D7Test, PreferredDeviceIsTheTransformAndLightingHal)
{
    DisplayScope scope(rendertest::StandardDisplay());
    auto system = std::make_unique<RenderSystem_D3D7>();
    EXPECT_TRUE(GetDDrawTrace().createdDevice == IID_IDirect3DTnLHalDevice);
    EXPECT_TRUE(GetDDrawTrace().zBufferAttached);
}

TEST(RenderSystem_D3D7Test, ZBufferlessDeviceGetsNoDepthBuffer)
{
    TestDisplay display = rendertest::StandardDisplay();
    // This capability tells that the device removes hidden surfaces without a depth buffer. The
    // system must then attach none, and beginning a frame has to work without one.
    display.extraRasterCaps = D3DPRASTERCAPS_ZBUFFERLESSHSR;
    DisplayScope scope(display);
    auto system = std::make_unique<RenderSystem_D3D7>();
    EXPECT_EQ(system->GetDepthBuffer(), nullptr);
    EXPECT_EQ(system->BeginFrame(), DD_OK);
}

TEST(RenderSystem_D3D7Test, DesktopOf256ColoursEndsTheProgram)
{
    TestDisplay display = rendertest::StandardDisplay();
    display.desktop.bpp = 8;
    DisplayScope scope(display);
    testing::internal::CaptureStderr();
    std::string fatal;
    // The fatal error arrives as a thrown std::string. It is caught here so that the message can
    // be compared after the capture of stderr has ended.
    try {
        RenderSystem_D3D7 system;
    } catch (const std::string& message) {
        fatal = message;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fatal, "RenderSystem_D3D7: Failed to create m_d3d device");
    // Both the hardware attempt and the software one fail on the display depth.
    const std::size_t first = log.find("Invalid DirectDraw display mode");
    // The next search starts at first + 1, which would wrap to 0 if nothing had been found.
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("Invalid DirectDraw display mode", first + 1), std::string::npos);
    // After the failed construction the global DirectDraw pointer must be null, so nothing can go
    // on using a half-made display.
    EXPECT_EQ(m_directdraw, nullptr);
}

TEST(RenderSystem_D3D7Test, DeviceTestStates)
{
    // The rows expect three kinds of answer from TestDevice. 0 means the surfaces can be used, if
    // need be after a restore. 1 means that a reset has been requested, and both pending flags are
    // up. A DirectDraw error code means that the surfaces are not ready but no reset is requested.
    struct Case {
        const char* name;
        bool fullScreen;
        HRESULT cooperative; // what TestCooperativeLevel answers
        HRESULT restore;     // what RestoreAllSurfaces answers
        bool surfacesReadyBefore;
        int result;
        bool surfacesReadyAfter;
        bool resetRaised;
    };
    const Case cases[] = {
        { "ready", false, DD_OK, DD_OK, true, 0, true, false },
        { "restored after a loss", false, DD_OK, DD_OK, false, 0, true, false },
        { "restore fails", false, DD_OK, DDERR_GENERIC, false, 1, false, true },
        { "exclusive mode lost", true, DDERR_NOEXCLUSIVEMODE, DD_OK, true, DDERR_NOEXCLUSIVEMODE, false, false },
        { "wrong mode while windowed", false, DDERR_WRONGMODE, DD_OK, true, 1, false, true },
        { "wrong mode while full screen", true, DDERR_WRONGMODE, DD_OK, true, DDERR_WRONGMODE, false, false },
    };
    DisplayScope scope(rendertest::StandardDisplay());
    RenderSystem_D3D7 system;
    for (const Case& c : cases) {
        // Only the full-screen setting matters to the test; the display itself stays windowed.
        GetRenderSettings().video_fullscreen = c.fullScreen;
        // One system serves all rows, so this takes away the pending reset and the lost surfaces
        // that the row before may have left.
        system.Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
        // Lost surfaces are set up through the public path: one TestDevice call that meets lost
        // exclusive mode. The call under test then finds the cooperative level in order again and
        // has to restore them.
        if (!c.surfacesReadyBefore) {
            InjectResult(DDrawCall::TestCooperativeLevel, DDERR_NOEXCLUSIVEMODE);
            EXPECT_EQ(system.TestDevice(), DDERR_NOEXCLUSIVEMODE) << c.name;
        }
        // Only failures are injected; without an injected result the simulated driver gives its
        // normal answer.
        if (c.cooperative != DD_OK)
            InjectResult(DDrawCall::TestCooperativeLevel, c.cooperative);
        if (c.restore != DD_OK)
            InjectResult(DDrawCall::RestoreAllSurfaces, c.restore);
        EXPECT_EQ(system.TestDevice(), c.result) << c.name;
        EXPECT_EQ(system.AreSurfacesReady(), c.surfacesReadyAfter) << c.name;
        EXPECT_EQ(system.IsModeChangePending(), c.resetRaised) << c.name;
        EXPECT_EQ(system.DeviceObjectsNeedRestore(), c.resetRaised) << c.name;
        // Drops an injected answer that the row did not use up, so that it cannot reach the calls
        // of the next row.
        ClearInjectedResults();
    }
}

TEST(RenderSystem_D3D7Test, LostSurfacesAreRestoredAndRetriedAtEachFrameStep)
{
    DisplayScope scope(rendertest::StandardDisplay());
    RenderSystem_D3D7 system;
    testing::internal::CaptureStderr();

    // Each step queues a lost surface for one call and then the result of the restore that follows
    // it. The restore result decides whether the call is tried again.
    InjectResult(DDrawCall::BeginScene, DDERR_SURFACELOST);
    InjectResult(DDrawCall::RestoreAllSurfaces, DD_OK);
    EXPECT_EQ(system.BeginFrame(), DD_OK); // restored, then begun on the second try

    InjectResult(DDrawCall::EndScene, DDERR_SURFACELOST);
    InjectResult(DDrawCall::RestoreAllSurfaces, DDERR_WRONGMODE);
    EXPECT_EQ(system.EndFrame(), DDERR_WRONGMODE); // the restore's result
    // EndFrame gave up without a second try, so the scene is still open. It is closed directly on
    // the device before the next steps.
    EXPECT_EQ(m_device->EndScene(), DD_OK);

    // In a window the present is a blit, so the loss is injected there. The failed restore is
    // again what the caller gets.
    InjectResult(DDrawCall::Blt, DDERR_SURFACELOST);
    InjectResult(DDrawCall::RestoreAllSurfaces, DDERR_GENERIC);
    EXPECT_EQ(system.Present(), DDERR_GENERIC);

    // Two losses are queued, one for the first try and one for the retry. The restore in between
    // succeeds, so the result is that of the second BeginScene.
    InjectResult(DDrawCall::BeginScene, DDERR_SURFACELOST, 0, 2);
    EXPECT_EQ(system.BeginFrame(), DDERR_SURFACELOST); // one retry only
    // Lost surfaces are an expected condition, and none of the steps above may log them as errors.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Error"), std::string::npos);
}

TEST(RenderSystem_D3D7Test, PresentWaitsForTheBlankOnlyWithVsyncAndNotWhileSurfacesAreLost)
{
    DisplayScope scope(rendertest::StandardDisplay());
    RenderSystem_D3D7 system;
    // Vsync is off at this point: one blit and no wait for the vertical blank.
    EXPECT_EQ(system.Present(), DD_OK);
    EXPECT_EQ(GetDDrawTrace().verticalBlankWaits, 0u);
    EXPECT_EQ(GetDDrawTrace().presentBlts, 1u);
    GetRenderSettings().video_vsync = true;
    EXPECT_EQ(system.Present(), DD_OK);
    EXPECT_EQ(GetDDrawTrace().verticalBlankWaits, 1u);
    InjectResult(DDrawCall::TestCooperativeLevel, DDERR_NOEXCLUSIVEMODE);
    // The loss becomes known to the system only through TestDevice. The present after it still
    // returns DD_OK but skips the blit, so the count stays at 2.
    system.TestDevice();
    EXPECT_EQ(system.Present(), DD_OK);
    EXPECT_EQ(GetDDrawTrace().presentBlts, 2u);
}

TEST(RenderSystem_D3D7Test, FullScreenFlipHonoursVsync)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::FullScreenSettings(800, 600, 32));
    RenderSystem_D3D7 system;
    EXPECT_EQ(system.Present(), DD_OK);
    // Without vsync the flip carries the flag that lets it go ahead before the vertical blank;
    // with vsync on, only the wait flag remains.
    EXPECT_EQ(GetDDrawTrace().flipFlags, DDFLIP_WAIT | DDFLIP_NOVSYNC);
    GetRenderSettings().video_vsync = true;
    EXPECT_EQ(system.Present(), DD_OK);
    EXPECT_EQ(GetDDrawTrace().flipFlags, DDFLIP_WAIT);
}

// A driver that takes no swap interval would present as fast as the machine draws: with vsync
// on, the presents themselves must keep to the refresh rate. Counted over a fixed span of
// wall-clock time, so a fast machine can only fail by presenting too often.
TEST(RenderSystem_D3D7Test, VsyncWithoutASwapIntervalKeepsPresentsToTheRefreshRate)
{
    struct PacingCase {
        const char* name;
        std::uint32_t refreshRate;
        bool fullScreen;
        double expectedRate;
    };
    const PacingCase cases[] = {
        { "windowed at 30 Hz", 30, false, 30.0 },
        { "full screen at 30 Hz", 30, true, 30.0 },
        { "a display that does not tell its rate counts as 60 Hz", 0, false, 60.0 },
    };
    constexpr auto span = std::chrono::milliseconds(500);
    for (const PacingCase& c : cases) {
        TestDisplay display = rendertest::StandardDisplay();
        display.desktop.refreshRate = c.refreshRate;
        display.swapIntervalRefused = true;
        // Full screen runs in a listed mode and a window runs on the desktop mode, so the rate has
        // to be changed in both places.
        for (TestDisplayMode& mode : display.modes)
            mode.refreshRate = c.refreshRate;
        DisplayScope scope(display,
            c.fullScreen ? DisplayScope::FullScreenSettings(800, 600, 32) : DisplayScope::WindowedSettings(256, 192));
        RenderSystem_D3D7 system;
        GetRenderSettings().video_vsync = true;
        // The first present pays for the driver's start-up; the span counts the steady state.
        EXPECT_EQ(system.Present(), DD_OK) << c.name;
        int presents = 0;
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < span) {
            EXPECT_EQ(system.Present(), DD_OK) << c.name;
            ++presents;
        }
        // The span is half a second, so 30 Hz allows 15 presents and 60 Hz allows 30. Four more
        // are tolerated, which gives limits of 19 and 34. There is no lower limit, so a slow
        // machine still passes.
        EXPECT_LE(presents, static_cast<int>(c.expectedRate * 0.5) + 4) << c.name;
    }
}

TEST(RenderSystem_D3D7Test, ExclusiveWindowLosingTheFocusStopsPresentingUntilRestored)
{
    DisplayScope scope(rendertest::StandardDisplay(), DisplayScope::FullScreenSettings(800, 600, 32));
    RenderSystem_D3D7 system;
    const Uint32 id = SDL_GetWindowID(SdlWindowOf(cApplication::Instance()->GetWindow()));
    // Queues a window event for the application's window and pumps the messages, so the event has
    // been handled by the time the lambda returns. The fixed number of rounds keeps the loop from
    // running on when no message comes.
    auto push = [id](Uint8 event) {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event;
        SDL_PushEvent(&e);
        // An event that makes no message is handled by the peek that finds nothing.
        for (int i = 0; i < 64; ++i) {
            QueuedMessage message;
            if (PeekAppMessage())
                GetAppMessage(message);
        }
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(system.TestDevice(), DDERR_NOEXCLUSIVEMODE);
    // While the focus is away a frame cannot begin, but Present below reports success and makes no
    // flip, so a caller's loop can go on.
    EXPECT_EQ(system.BeginFrame(), DDERR_SURFACELOST);
    const std::uint32_t flips = GetDDrawTrace().flips;
    EXPECT_EQ(system.Present(), DD_OK);
    EXPECT_EQ(GetDDrawTrace().flips, flips);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The focus alone does not bring drawing back: this call finds the exclusive mode available
    // again and restores the surfaces.
    EXPECT_EQ(system.TestDevice(), 0);
    EXPECT_TRUE(system.AreSurfacesReady());
    EXPECT_EQ(system.BeginFrame(), DD_OK);
    EXPECT_EQ(system.EndFrame(), DD_OK);
    EXPECT_EQ(system.Present(), DD_OK);
    // Exactly one more flip: the present made without the focus was dropped, not kept for later.
    EXPECT_EQ(GetDDrawTrace().flips, flips + 1);
}

TEST(RenderSystem_D3D7Test, ResetRecreatesTheContextAndTellsDeviceObjects)
{
    // Counts the calls it receives. Constructing it is enough to be told about the device, since
    // no other call here registers it.
    struct Probe final : DeviceObject {
        int lost { 0 };
        int restored { 0 };
        void OnDeviceLost() override { ++lost; }
        void OnDeviceRestore() override { ++restored; }
    };
    DisplayScope scope(rendertest::StandardDisplay());
    RenderSystem_D3D7 system;
    Probe probe;
    // Read after construction, because starting the system has already created a context; the test
    // looks only at the increase.
    const std::uint32_t contexts = GetDDrawTrace().contextsCreated;
    system.CheckVideoMode(); // windowed: always asks for a change
    EXPECT_TRUE(system.IsModeChangePending());
    // With the change pending, one reset makes one new context, calls each hook of the probe once
    // and clears both flags.
    system.Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
    EXPECT_EQ(GetDDrawTrace().contextsCreated, contexts + 1);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(probe.restored, 1);
    EXPECT_FALSE(system.IsModeChangePending());
    EXPECT_FALSE(system.DeviceObjectsNeedRestore());
    // Without a pending restore a reset tells nobody.
    system.Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(probe.restored, 1);
}

} // namespace
