#pragma once

// The controls' test bench: the GUI display with the sample data, and a group of the test's
// own with the click and typing sounds, a shader over a grid of sixteen coloured frames (a quad shows one with "uv"
// 0.25 0.25), a monospaced white font (every character 16 x 32 units, 32 x 64 in the big one), two text resources that
// give "greeting" differently, and models authored in place as registry models. Input goes in as pushed SDL events;
// every frame is the GUI's update step and then its render step, after which the key record is cleared as the main loop
// clears it. Sounds are counted as the sound manager's started instances, which nothing purges here.

#include "tests/engine/gui/GuiDisplayFixture.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "engine/render/cModelResource.h"
#include "engine/resources/cResourcePtr.h"

#include <memory>
#include <string>
#include <vector>

class ControlFixture : public GuiDisplayFixture
{
public:
    // The frames of "test\frames", by frame number.
    static const Rgb kFrames[16];

protected:
    static constexpr int kFont = 3;
    static constexpr int kBigFont = 4;

    void SetUp() override;
    void TearDown() override;

    // Loads a layout's children under "user" and draws one frame, so that hit boxes exist.
    void Load(const std::string& xml);
    // A window of the loaded layout, found by its path of names under "user".
    GUIWindow* Find(const std::string& path) const;

    // The cursor to the GUI point (multiples of 8 land exactly), then a frame.
    void MoveTo(float x, float y);
    // The left button at the cursor, then a frame.
    void Press();
    void Release();
    void Click(float x, float y);
    void Type(const char* text);
    void Key(int scancode);
    void Frame();

    // Started sounds since the test began.
    std::size_t Sounds() const;
    // The frame colour the pixel at the GUI point shows; -1 when none matches.
    int FrameAt(float x, float y) const;
    // A model of the group over "test\frames", published under `name`.
    RenderObject* Publish(const std::string& name, const std::string& model);

    std::string m_group;
    float m_cursor_x { 0.0f };
    float m_cursor_y { 0.0f };
    std::vector<std::unique_ptr<RenderObject>> m_models;
    std::vector<cResourcePtr<cModelResource>> m_meshes;
};
