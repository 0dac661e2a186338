/*
 * Draws text on a real display, reads the screen back and judges the pixels against the glyph
 * atlas. A test adds its files, opens the resources, and then either draws a single model or sets
 * up the GUI and runs whole frames. Both ways return ARGB rows with the top row first, which the
 * measuring helpers turn into y-up coordinates at pixel centres. LoadAtlas has to succeed before
 * Compare is used, since the expected ink comes from the atlas.
 */
#include "tests/engine/gui/FontFixture.h"

#include "engine/core/InputManager.h"
#include "engine/core/Matrix4.h"
#include "engine/core/cMemoryStream.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TestEnvironment.h"
#include "tools/FontSynth.h"

#include <algorithm>

using namespace platform;

namespace {

// Takes bits 16 to 23, so 0xFF804020 gives 128. Brightness is judged by red alone, so text under
// test needs a strong red component.
int Red(std::uint32_t argb)
{
    return static_cast<int>((argb >> 16) & 0xFF);
}

} // namespace

// The display scope comes first because the render manager and its camera work on that display;
// TearDown releases them in the opposite order.
void FontFixture::SetUp()
{
    m_scope = std::make_unique<rendertest::DisplayScope>(
        rendertest::LargeDesktop(), rendertest::DisplayScope::WindowedSettings(kWidth, kHeight));
    m_manager.reset(RenderManager::CreateInstance());
    // InkOutside and LitPixels count pixels by brightness, so the background must be black for
    // only drawn content to count.
    m_manager->GetRenderSystem()->SetClearColor(Color { 0.0f, 0.0f, 0.0f, 1.0f });
    m_camera = m_manager->GetCameraManager()->CreateCamera(1);
    (*m_camera)->m_near = 1000.0f;
    (*m_camera)->m_far = -1000.0f;
    (*m_camera)->m_width = static_cast<float>(kWidth);
    (*m_camera)->m_height = static_cast<float>(kHeight);
    static int s_folders = 0;
    m_folder = testsupport::MakeTempDir("fonts" + std::to_string(++s_folders));
    // Types are registered as soon as the manager exists, ahead of any group that OpenResources
    // adds.
    RegisterTypes(cResourceManager::CreateInstance());
}

void FontFixture::RegisterTypes(cResourceManager* resources)
{
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterFontResourceTypes(resources);
    RegisterTextResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterSceneResourceType(resources);
    RegisterFormResourceType(resources);
}

std::string FontFixture::MonoFontFile()
{
    std::vector<fontgen::GlyphRecord> glyphs;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        glyphs.push_back({ c, 0.0f, 0.0f, 0.1f, 0.1f, 0.5f });
    }
    glyphs.push_back({ u' ', 0.0f, 0.0f, 0.1f, 0.1f, 0.5f });
    return fontgen::EncodeFontFile(glyphs);
}

void FontFixture::TearDown()
{
    // The GUI's fonts hold resources; they go while the manager is there.
    guitest::TearDownGui();
    // The input manager is created in InitGui, which not every test has to call, hence the check
    // before deleting.
    if (InputManager::Exists()) {
        delete InputManager::Instance();
    }
    // Textures first, while the display they hold surfaces of still exists.
    if (TextureCache::Exists()) {
        delete TextureCache::Instance();
    }
    if (cResourceManager::Exists()) {
        delete cResourceManager::Instance();
    }
    // The render manager goes before the scope that holds its display; leaving this to the
    // members' destructors would also work, but only after the base steps above have run.
    m_manager.reset();
    m_scope.reset();
}

void FontFixture::AddFile(const std::string& name, const std::string& bytes)
{
    testsupport::WriteFile(m_folder + "/" + name, bytes);
}

void FontFixture::OpenResources(bool withBuildData)
{
    if (withBuildData) {
        cResourceManager::Instance()->AddGroup(std::string(ORV_BIN_DIR) + "/data");
    }
    cResourceManager::Instance()->AddGroup(m_folder);
}

// An empty resource is reported by name but doesn't stop the test. Each call makes a new GUIFont
// object over the named resource.
cSharedPtr<GUIFont> FontFixture::MakeFont(const std::string& name)
{
    cResourcePtr<GUIFontResource> resource(name);
    EXPECT_FALSE(resource.IsEmpty()) << name;
    return cSharedPtr<GUIFont>(new GUIFont(resource));
}

// Call OpenResources with the build data first, since the fonts are loaded from it. A failed
// assertion returns from this method only, so the calling test goes on without a GUI unless it
// checks for the failure.
void FontFixture::InitGui()
{
    ASSERT_TRUE(InputManager::CreateInstance()->Init(false));
    GUISystem* gui = GUISystem::CreateInstance();
    gui->Init();
    gui->SetScreenSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    unsigned id = 0;
    // The loop order defines the font ids: face index times 5 plus size index. Regular 48 is 0 + 4
    // = 4 and bold 32 is 5 + 3 = 8, as kRegular48 and kBold32 expect, so a new face or size must
    // not shift them.
    for (const char* face : { "regular", "bold" }) {
        for (const int size : { 16, 20, 24, 32, 48 }) {
            gui->GetFontTable()->SetFont(id++, MakeFont(std::string("fonts\\") + face + "_" + std::to_string(size)));
        }
    }
}

std::vector<std::uint32_t> FontFixture::DrawAndRead(RenderObject& model, float x, float y)
{
    RenderSystem* system = m_manager->GetRenderSystem();
    EXPECT_EQ(system->BeginFrame(), DD_OK);
    m_manager->GetCameraManager()->UpdateViewport();
    m_manager->GetCameraManager()->SetActiveCamera(m_camera, false);
    Matrix4 world = Matrix4::Identity;
    // The translation sits in the fourth row, as Direct3D's row-vector convention has it.
    world(3, 0) = x;
    world(3, 1) = y;
    system->SetWorldTransform(world);
    model.Render();
    std::vector<std::uint32_t> argb;
    // The pixels are read before EndFrame, while the picture just drawn is still the current
    // frame's.
    EXPECT_EQ(m_device->ReadPixels(RECT { 0, 0, kWidth, kHeight }, argb), DD_OK);
    system->EndFrame();
    return argb;
}

// Needs InitGui first. Unlike DrawAndRead it sets no camera or world transform and leaves both to
// the GUI's render step.
std::vector<std::uint32_t> FontFixture::RunGuiFrame()
{
    GUISystem::Instance()->Update();
    RenderSystem* system = m_manager->GetRenderSystem();
    EXPECT_EQ(system->BeginFrame(), DD_OK);
    m_manager->GetCameraManager()->UpdateViewport();
    GUISystem::Instance()->Render();
    std::vector<std::uint32_t> argb;
    EXPECT_EQ(m_device->ReadPixels(RECT { 0, 0, kWidth, kHeight }, argb), DD_OK);
    system->EndFrame();
    return argb;
}

void FontFixture::LoadAtlas(const std::string& face)
{
    cMemoryStream stream
        = StreamOf(testsupport::ReadFile(std::string(ORV_BIN_DIR) + "/data/fonts/" + face + "_glyphs.tga"));
    m_atlas = Image(stream);
    ASSERT_FALSE(m_atlas.IsEmpty());
}

// Looks up the texel that contains the point, without filtering, and returns its fourth byte, so
// the atlas must have four bytes per pixel. Clamping keeps u = 1 inside: at a width of 512 it
// would be column 512 and becomes 511.
int FontFixture::Coverage(float u, float v) const
{
    const int x = std::clamp(static_cast<int>(u * m_atlas.GetWidth()), 0, static_cast<int>(m_atlas.GetWidth()) - 1);
    const int y = std::clamp(static_cast<int>(v * m_atlas.GetHeight()), 0, static_cast<int>(m_atlas.GetHeight()) - 1);
    return m_atlas.GetRow(static_cast<std::uint32_t>(y))[x * 4 + 3];
}

// Clearly ink (the texel full, its neighbours at least half) or clearly empty (the texel and
// its neighbours nearly empty); -1 at the edges of the ink, which filtering blurs.
int FontFixture::CertainCoverage(float u, float v) const
{
    // Offsets of one texel each way make the loops below visit a 3 x 3 block around the point.
    const float du = 1.0f / m_atlas.GetWidth();
    const float dv = 1.0f / m_atlas.GetHeight();
    int low = 255;
    int high = 0;
    for (const float a : { -du, 0.0f, du }) {
        for (const float b : { -dv, 0.0f, dv }) {
            const int c = Coverage(u + a, v + b);
            low = std::min(low, c);
            high = std::max(high, c);
        }
    }
    if (high <= 30) {
        return 0;
    }
    // A centre of 220 whose weakest neighbour is 120 counts as ink; with a neighbour of 40 it's an
    // edge and gives -1.
    return Coverage(u, v) >= 200 && low >= 100 ? 255 : -1;
}

// Moves a pen along the text and maps each pixel centre within a glyph's quad back to the atlas.
// The pen must advance exactly as the text layout does, or all later glyphs are compared at the
// wrong place.
FontFixture::Agreement FontFixture::Compare(
    const GUIFont& font, const WString& text, const std::vector<std::uint32_t>& screen, float x, float y) const
{
    Agreement result;
    float pen = x;
    const float s = font.GetSize();
    for (const char16_t c : text) {
        const auto found = font.GetGlyphs().find(c);
        if (found == font.GetGlyphs().end()) {
            // A character without a glyph draws nothing and moves the pen by the font's space,
            // scaled by its size.
            pen += s * font.GetSpace();
            continue;
        }
        const Glyph& g = found->second;
        const float w = s * g.advance;
        for (int py = 0; py < kHeight; ++py) {
            // Height within the quad, 0 at the bottom and 1 at the top. With y = 100, size 48 and
            // row 660 the pixel centre lies at 107.5, which gives 7.5 / 48 = 0.156.
            const float fy = (static_cast<float>(kHeight - py) - 0.5f - y) / s;
            if (fy < 0.0f || fy >= 1.0f) {
                continue;
            }
            // The range is cut to the screen and rounded outwards by a column; the test on fx then
            // drops pixels whose centre lies outside the quad.
            for (int px = std::max(0, static_cast<int>(pen)); px < std::min(kWidth, static_cast<int>(pen + w) + 1);
                 ++px) {
                const float fx = (static_cast<float>(px) + 0.5f - pen) / w;
                if (fx < 0.0f || fx >= 1.0f) {
                    continue;
                }
                const int expected = CertainCoverage(g.u + fx * g.width, g.v + fy * g.height);
                const int mirrored = CertainCoverage(g.u + fx * g.width, g.v + (1.0f - fy) * g.height);
                // Pixels that are uncertain, or look the same either way up, can't tell the two
                // orientations apart.
                if (expected < 0 || mirrored < 0 || expected == mirrored) {
                    continue;
                }
                const bool ink = Red(screen[static_cast<std::size_t>(py) * kWidth + px]) > 128;
                ++result.compared;
                // Here expected and mirrored are opposite, so each compared pixel adds to exactly
                // one of the two counts and upright + flipped equals compared.
                result.upright += ink == (expected != 0);
                result.flipped += ink == (mirrored != 0);
            }
        }
        pen += w;
    }
    return result;
}

// Row 0 has its centre at y = 767.5 and row 767 at 0.5, so the box is given in y-up screen units.
// The limit of 40 is lower than the 128 in Compare so that faint, blurred ink outside the box is
// noticed too.
int FontFixture::InkOutside(
    const std::vector<std::uint32_t>& screen, float x0, float y0, float x1, float y1, float margin)
{
    int lit = 0;
    for (int py = 0; py < kHeight; ++py) {
        const float gy = static_cast<float>(kHeight - py) - 0.5f;
        for (int px = 0; px < kWidth; ++px) {
            const float gx = static_cast<float>(px) + 0.5f;
            const bool inside = gx > x0 - margin && gx < x1 + margin && gy > y0 - margin && gy < y1 + margin;
            if (!inside && Red(screen[static_cast<std::size_t>(py) * kWidth + px]) > 40) {
                ++lit;
            }
        }
    }
    return lit;
}

// Uses the same limit of 40 as InkOutside, so the two counts can be set against each other.
int FontFixture::LitPixels(const std::vector<std::uint32_t>& screen)
{
    return static_cast<int>(std::count_if(screen.begin(), screen.end(), [](std::uint32_t p) { return Red(p) > 40; }));
}
