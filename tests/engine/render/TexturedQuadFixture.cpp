/*
 * Gives each test a small windowed display, a render manager and a folder for pictures, and takes
 * them down in the reverse order. With identity view and projection, DrawQuad places its corners
 * directly in clip space. m_in_frame records whether a frame is open, so that NewFrame, DrawQuad,
 * ResetDisplay and TearDown can be called in different orders and still pair BeginFrame with
 * EndFrame. The free functions at the end compare pixels read back with expected colours.
 */
#include "tests/engine/render/TexturedQuadFixture.h"

#include "engine/render/TextureCache.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

using namespace platform;

void TexturedQuadFixture::SetUp()
{
    // The display comes first, since the render manager and the transforms below need its device.
    m_scope = std::make_unique<rendertest::DisplayScope>(
        rendertest::StandardDisplay(), rendertest::DisplayScope::WindowedSettings(kSize, kSize));
    m_manager.reset(RenderManager::CreateInstance());
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, Matrix4::Identity.m);
    m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, Matrix4::Identity.m);
    System()->SetClearColor(Color { 0.0f, 0.0f, 0.0f, 1.0f });
    // The counter lives as long as the process, so successive tests get pictures1, pictures2 and
    // so on and do not see each other's files.
    static int s_folders = 0;
    m_folder = testsupport::MakeTempDir("pictures" + std::to_string(++s_folders));
}

void TexturedQuadFixture::TearDown()
{
    if (m_in_frame) {
        System()->EndFrame();
    }
    // The quad's buffers are released while the render manager still exists.
    m_vertices.reset();
    m_indices.reset();
    // Textures first, while the display they hold surfaces of still exists.
    if (TextureCache::Exists()) {
        delete TextureCache::Instance();
    }
    if (cResourceManager::Exists()) {
        delete cResourceManager::Instance();
    }
    // The manager goes before the display it was created on.
    m_manager.reset();
    m_scope.reset();
}

void TexturedQuadFixture::AddPicture(const std::string& fileName, const std::string& bytes)
{
    testsupport::WriteFile(m_folder + "/" + fileName, bytes);
}

// Registers the texture type first, then adds the folder, so its files can be served as textures.
void TexturedQuadFixture::OpenPictures()
{
    cResourceManager* resources = cResourceManager::Instance();
    RegisterTextureResourceType(resources);
    resources->AddGroup(m_folder);
}

void TexturedQuadFixture::NewFrame()
{
    if (m_in_frame) {
        System()->EndFrame();
    }
    ASSERT_EQ(System()->BeginFrame(), DD_OK);
    m_in_frame = true;
}

void TexturedQuadFixture::DrawQuad(float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1)
{
    if (!m_in_frame) {
        NewFrame();
    }
    // New buffers replace those of the previous quad. They are members, so they outlive this call
    // and remain current on the device.
    m_vertices = std::make_unique<VertexBufferHandle>(4, 0);
    (*m_vertices)->Resize(4);
    auto* v = static_cast<Vertex*>(m_vertices->Lock(0, 4));
    const std::uint32_t white = 0xFFFFFFFF;
    // Order is top left, top right, bottom left, bottom right. y1 is the top edge and takes v1;
    // depth 0.5 lies inside the clip range.
    v[0] = Vertex { x0, y1, 0.5f, 0, 0, -1, white, u0, v1 };
    v[1] = Vertex { x1, y1, 0.5f, 0, 0, -1, white, u1, v1 };
    v[2] = Vertex { x0, y0, 0.5f, 0, 0, -1, white, u0, v0 };
    v[3] = Vertex { x1, y0, 0.5f, 0, 0, -1, white, u1, v0 };
    m_vertices->Unlock();
    // Two triangles share the edge between corners 1 and 2, and both run clockwise on the screen.
    const std::uint16_t list[6] = { 0, 1, 2, 2, 1, 3 };
    m_indices = std::make_unique<IndexBufferHandle>(6, 0, 0);
    m_indices->Write(0, 6, 2, list);
    (*m_vertices)->MakeCurrent();
    (*m_indices)->MakeCurrent();
    ASSERT_EQ(System()->DrawIndexed(false, 0, 0, 4, 0, 2), DD_OK);
}

std::vector<std::uint32_t> TexturedQuadFixture::ReadScreen()
{
    std::vector<std::uint32_t> argb;
    // EXPECT is needed here, as ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(m_device->ReadPixels(RECT { 0, 0, kSize, kSize }, argb), DD_OK);
    return argb;
}

// Closes the open frame and drops the quad's buffers before the display is reset. No frame is open
// afterwards; the next NewFrame or DrawQuad starts one.
void TexturedQuadFixture::ResetDisplay()
{
    if (m_in_frame) {
        System()->EndFrame();
        m_in_frame = false;
    }
    m_vertices.reset();
    m_indices.reset();
    // As the options do it: the mode check marks the device objects for a rebuild.
    System()->CheckVideoMode();
    System()->Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, Matrix4::Identity.m);
    m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, Matrix4::Identity.m);
}

// Drops alpha and returns signed channels, so ExpectRgb can subtract them: 0xFF00FF00 gives 0,
// 255, 0.
Rgb Unpack(std::uint32_t argb)
{
    return { static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
        static_cast<int>(argb & 0xFF) };
}

void ExpectRgb(std::uint32_t argb, Rgb expected, const std::string& what, int tolerance)
{
    const Rgb got = Unpack(argb);
    EXPECT_LE(std::abs(got.r - expected.r), tolerance) << what << ": red " << got.r << " for " << expected.r;
    EXPECT_LE(std::abs(got.g - expected.g), tolerance) << what << ": green " << got.g << " for " << expected.g;
    EXPECT_LE(std::abs(got.b - expected.b), tolerance) << what << ": blue " << got.b << " for " << expected.b;
}
