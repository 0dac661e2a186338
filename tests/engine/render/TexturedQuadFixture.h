#pragma once

// A 64 x 64 windowed display with the render manager, drawn in clip space, and a resource
// folder of generated pictures registered as "texture" resources named "\<file>".

#include "engine/render/IndexBufferHandle.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBufferHandle.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Image;

class TexturedQuadFixture : public testing::Test
{
protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // Writes a picture file into the resource folder; call before OpenPictures.
    void AddPicture(const std::string& fileName, const std::string& bytes);
    void OpenPictures();

    // A quad over the screen rectangle x0..x1, y0..y1 (clip space, y up) whose texture
    // coordinates run u0..u1 left to right and v0..v1 bottom to top: with the defaults the
    // picture shows upright, since row 0 of a picture is its bottom.
    void DrawQuad(float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1, float x0 = -1, float y0 = -1, float x1 = 1,
        float y1 = 1);
    // Clears to the clear colour and starts a frame; ends the previous one.
    void NewFrame();
    std::vector<std::uint32_t> ReadScreen();
    // After a display reset the device is new: the clip-space transforms are set again.
    void ResetDisplay();

    RenderSystem* System() const { return m_manager->GetRenderSystem(); }

    std::unique_ptr<rendertest::DisplayScope> m_scope;
    std::unique_ptr<RenderManager> m_manager;
    std::string m_folder;
    bool m_in_frame { false };
    std::unique_ptr<VertexBufferHandle> m_vertices;
    std::unique_ptr<IndexBufferHandle> m_indices;
};

// R, G, B of an ARGB pixel read back.
struct Rgb {
    int r, g, b;
};
Rgb Unpack(std::uint32_t argb);
// Within `tolerance` on every channel.
void ExpectRgb(std::uint32_t argb, Rgb expected, const std::string& what, int tolerance = 3);
