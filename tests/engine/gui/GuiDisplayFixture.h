#pragma once

// A 128 x 96 window (4:3, so one pixel is 8 x 8 GUI units of the 1024 x 768 view) with the
// render manager, the input manager and an initialised GUI system; optionally the generated
// sample data (textures, shaders, models) as a resource group. Frames run as the program's
// frame steps run them, and pixels are read back from the render target.

#include "engine/render/RenderManager.h"
#include "tests/engine/render/RenderTestSupport.h"
// Rgb, Unpack and ExpectRgb.
#include "tests/engine/render/TexturedQuadFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class GUISystem;
class GUIWindow;

class GuiDisplayFixture : public testing::Test
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override;
    void TearDown() override;

    // The generated textures, shaders, models and particle systems, as the build writes them.
    void OpenSampleData();
    // The GUI's update step (cursor, pick ray, input, animation), after every waiting event
    // has gone through the window layer and the input manager has read its frame.
    void Update();
    // The render step; the pixels of the frame can be read until the next one.
    void Render();
    // The pixel that shows the GUI point (x, y), y up; as RGB.
    std::uint32_t PixelAt(float x, float y) const;

    GUISystem* Gui() const;
    GUIWindow* User() const;
    // Loads the layout's children under "user".
    void LoadUnderUser(const std::string& xml);
    void PushMotion(int x, int y);

    std::unique_ptr<rendertest::DisplayScope> m_scope;
    RenderManager* m_manager { nullptr };
    std::string m_data;
    bool m_in_frame { false };
};
