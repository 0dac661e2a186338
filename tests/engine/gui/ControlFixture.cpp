/*
 * Builds a small resource group on disk, publishes its models to the GUI and drives the GUI with
 * pushed SDL events. SetUp writes the files before the group is opened, because the fonts, shader
 * and models are then loaded from it by name. Input helpers push their events first and then run a
 * frame, so a test can check the outcome as soon as they return. Colours read back from the screen
 * are turned into frame numbers through the same table that painted the picture.
 */
#include "tests/engine/gui/ControlFixture.h"

#include "engine/core/cApplication.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFlags.h"
#include "engine/render/RenderObject.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestEnvironment.h"
#include "tools/FontSynth.h"
#include "tools/ImageSynth.h"
#include "tools/ModelSynth.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

// Channels take only the values 0, 64, 128 and 255, so two different entries are at least 64 apart
// in some channel. FrameAt relies on this: its tolerance of 6 can't match two frames. Keep that
// distance when changing a colour.
const Rgb ControlFixture::kFrames[16] = {
    { 255, 0, 0 },
    { 0, 255, 0 },
    { 0, 0, 255 },
    { 255, 255, 0 },
    { 0, 255, 255 },
    { 255, 0, 255 },
    { 255, 255, 255 },
    { 128, 64, 0 },
    { 128, 0, 255 },
    { 0, 128, 64 },
    { 64, 64, 64 },
    { 255, 128, 128 },
    { 0, 0, 128 },
    { 128, 128, 0 },
    { 0, 128, 255 },
    { 255, 128, 0 },
};

namespace {

// Side of one frame in pixels; the 4 x 4 grid makes a 32 x 32 picture.
constexpr int kCell = 8;

std::string FramesPicture()
{
    Image image;
    image.Create(4 * kCell, 4 * kCell, 24);
    for (std::uint32_t y = 0; y < image.GetHeight(); ++y) {
        // Row 0 of the picture is its bottom. A quad with "uv" 0.25 0.25 shows the bottom row
        // at frame 0, and each further row of frames lies one row higher, wrapping to the top:
        // frames 0 to 3 sit in the bottom row, 4 to 7 in the top one, then downwards.
        const std::uint32_t from_top = (image.GetHeight() - 1 - y) / kCell;
        // For example, y = 20 gives from_top = 11 / 8 = 1 and frame_row = 2; with x = 17 the
        // column is 2, so the pixel takes the colour of frame 10.
        const std::uint32_t frame_row = (from_top + 1) % 4;
        std::uint8_t* pixel = image.GetRow(y);
        for (std::uint32_t x = 0; x < image.GetWidth(); ++x, pixel += 3) {
            const Rgb& c = ControlFixture::kFrames[frame_row * 4 + x / kCell];
            pixel[0] = static_cast<std::uint8_t>(c.r);
            pixel[1] = static_cast<std::uint8_t>(c.g);
            pixel[2] = static_cast<std::uint8_t>(c.b);
        }
    }
    return imagegen::EncodeTga(image);
}

// All glyphs share one record apart from the character, so text width depends only on the number
// of characters: an advance of 0.5 gives 16 units at size 32. Only a to z, the underscore and the
// blank have glyphs.
std::string MonoFont()
{
    std::vector<fontgen::GlyphRecord> glyphs;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        glyphs.push_back({ c, 0.0f, 0.0f, 0.1f, 0.1f, 0.5f });
    glyphs.push_back({ u'_', 0.0f, 0.0f, 0.1f, 0.1f, 0.5f });
    glyphs.push_back({ u' ', 0.0f, 0.0f, 0.1f, 0.1f, 0.5f });
    return fontgen::EncodeFontFile(glyphs);
}

// Makes a flat rectangle at z = 0 from two triangles that share the diagonal and wind the same
// way. The second texture coordinate is 0 at the upper edge y1 and 1 at y0. The box repeats the
// corners, and Publish later takes the object's box from it.
std::string RectModel(float x0, float y0, float x1, float y1)
{
    modelgen::ModelDescription model;
    model.flags = MESH_PLAIN | MESH_LIST;
    model.vertex_count = 4;
    model.vertices = {
        { 0.0f, 0.0f, { 0, 0, 1 }, { x0, y1, 0 } },
        { 1.0f, 0.0f, { 0, 0, 1 }, { x1, y1, 0 } },
        { 0.0f, 1.0f, { 0, 0, 1 }, { x0, y0, 0 } },
        { 1.0f, 1.0f, { 0, 0, 1 }, { x1, y0, 0 } },
    };
    model.indices = { 0, 1, 2, 2, 1, 3 };
    model.boxes = { { { x0, y0, 0 }, { x1, y1, 0 } } };
    return modelgen::WriteModel(model);
}

// A raw string, so the backslashes in resource names stand as they are. The net of 4 x 4 and the
// count of 16 must agree with kFrames and FramesPicture. Both fonts read the same glyph file and
// differ only in size.
const char* const kList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="test\frames" type="shader" diffuse="test\frames" animation="SSAT_NET" net_width="4" net_height="4" fcount="16" speed="0"/>
  <resource name="test\font" type="font" fnt="test\mono" size="32" space="0.5" diffuse="particles\spark"/>
  <resource name="test\big" type="font" fnt="test\mono" size="64" space="0.5" diffuse="particles\spark"/>
  <resource name="test\first" type="text"><section name="common"><text id="greeting" text="hello"/></section></resource>
  <resource name="test\second" type="text"><section name="common"><text id="greeting" text="howdy"/></section></resource>
</resources>
)";

Uint32 WindowId()
{
    return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
}

} // namespace

void ControlFixture::SetUp()
{
    GuiDisplayFixture::SetUp();
    OpenSampleData();
    // The counter gives each test in this process its own folder name, so files of an earlier test
    // don't mix with the new ones.
    static int s_groups = 0;
    m_group = testsupport::MakeTempDir("controls" + std::to_string(++s_groups));
    std::filesystem::create_directories(m_group + "/audio/game");
    for (const char* sound : { "button03", "text" })
        std::filesystem::copy(
            std::string(ORV_DATA_DIR) + "/audio/game/" + sound + ".wav", m_group + "/audio/game/" + sound + ".wav");
    testsupport::WriteFile(m_group + "/test/frames.tga", FramesPicture());
    testsupport::WriteFile(m_group + "/test/mono.fnt", MonoFont());
    testsupport::WriteFile(m_group + "/test/test.resource", kList);
    // Authored in place: a horizontal toddler at the start of the track from (100, 600) to
    // (500, 664), a vertical one at the top of the track from (800, 100) to (864, 500), the
    // vertical track itself, and a menu background.
    testsupport::WriteFile(m_group + "/test/toddler_h.mlf", RectModel(100, 600, 164, 664));
    // The 64-unit square fills 436 to 500 of a track that runs from 100 to 500, which leaves 336
    // units of travel; the horizontal one has the same, from 100 to 436.
    testsupport::WriteFile(m_group + "/test/toddler_v.mlf", RectModel(800, 436, 864, 500));
    testsupport::WriteFile(m_group + "/test/track_v.mlf", RectModel(800, 100, 864, 500));
    testsupport::WriteFile(m_group + "/test/back.mlf", RectModel(96, 96, 416, 160));
    cResourceManager* resources = cResourceManager::Instance();
    // The base fixture's types don't have to include sounds; this one is registered before the
    // group holding the two wave files is added.
    RegisterSoundResourceType(resources);
    resources->AddGroup(m_group);

    FontTable* fonts = Gui()->GetFontTable();
    fonts->SetFont(kFont, cSharedPtr<GUIFont>(new GUIFont(cResourcePtr<GUIFontResource>("test\\font"))));
    fonts->SetFont(kBigFont, cSharedPtr<GUIFont>(new GUIFont(cResourcePtr<GUIFontResource>("test\\big"))));
    // Publishing loads each model and the frames shader by name, so it has to come after AddGroup.
    for (const char* model : { "toddler_h", "toddler_v", "track_v", "back" })
        Publish(std::string("test\\") + model, std::string("test\\") + model);
    cSoundManager::CreateInstance();
}

// The GUI was given raw pointers to the objects in m_models, so these must outlive the base
// teardown. The models are cleared before the meshes they were built from.
void ControlFixture::TearDown()
{
    if (cSoundManager::Exists())
        delete cSoundManager::Instance();
    GuiDisplayFixture::TearDown();
    m_models.clear();
    m_meshes.clear();
}

RenderObject* ControlFixture::Publish(const std::string& name, const std::string& model)
{
    cResourcePtr<cModelResource> mesh(model);
    EXPECT_TRUE(mesh) << model;
    m_meshes.push_back(mesh);
    const cResourceObjectPtr<Mesh> payload(mesh);
    // The vector holds owning pointers rather than objects, so the address handed to the GUI stays
    // valid when later calls make the vector grow.
    m_models.push_back(std::make_unique<RenderObject>(payload, 0));
    RenderObject* object = m_models.back().get();
    // As a scene publishes it: the mesh's box, placed where the mesh was authored.
    object->m_box.Set(payload->GetBoundingBox().GetLocalMin(), payload->GetBoundingBox().GetLocalMax());
    object->m_box.SetTransform(Matrix4::Identity);
    object->SetShader(cResourceObjectPtr<Shader>(cResourcePtr<cShaderResource>("test\\frames")));
    Gui()->AddModel(name, object);
    return object;
}

void ControlFixture::Load(const std::string& xml)
{
    LoadUnderUser(xml);
    Frame();
}

// Walks down one name at a time: "a/b" looks up "a" under the user window, then "b" under that.
// The walk stops at the first missing name. The failure is recorded without ending the test, and
// null is returned, so a caller that goes on must expect it.
GUIWindow* ControlFixture::Find(const std::string& path) const
{
    GUIWindow* window = User();
    std::size_t start = 0;
    while (window != nullptr && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        window = window->FindChild(path.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_NE(window, nullptr) << path;
    return window;
}

// One window pixel covers 8 GUI units, and GUI y grows upwards while window rows grow downwards.
// The point (100, 600) becomes column 12 and row 95 - 75 = 20. The GUI point is remembered because
// Press and Release compute their pixel from it.
void ControlFixture::MoveTo(float x, float y)
{
    m_cursor_x = x;
    m_cursor_y = y;
    PushMotion(static_cast<int>(x / 8.0f), 95 - static_cast<int>(y / 8.0f));
    Frame();
}

// Uses the point of the last MoveTo; before any move that is (0, 0), the bottom left pixel.
void ControlFixture::Press()
{
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, static_cast<int>(m_cursor_x / 8.0f),
        95 - static_cast<int>(m_cursor_y / 8.0f));
    Frame();
}

void ControlFixture::Release()
{
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, static_cast<int>(m_cursor_x / 8.0f),
        95 - static_cast<int>(m_cursor_y / 8.0f));
    Frame();
}

// Takes three frames, so the GUI handles the new cursor position, the press and the release in
// separate updates.
void ControlFixture::Click(float x, float y)
{
    MoveTo(x, y);
    Press();
    Release();
}

// Sends each byte as a text event of its own with a frame after it, so the text must be plain
// ASCII: a longer UTF-8 sequence would be split. An empty string runs no frame.
void ControlFixture::Type(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const char one[2] = { *c, '\0' };
        testsupport::PushText(WindowId(), one);
        Frame();
    }
}

// Press and release are both queued before the single frame, so no frame runs between them with
// the key held.
void ControlFixture::Key(int scancode)
{
    testsupport::PushKey(WindowId(), static_cast<SDL_Scancode>(scancode), true);
    testsupport::PushKey(WindowId(), static_cast<SDL_Scancode>(scancode), false);
    Frame();
}

// The flag is cleared last, so it isn't reset between the update and render steps and the next
// frame starts without it.
void ControlFixture::Frame()
{
    Update();
    Render();
    cApplication::Instance()->m_key_flag = false;
}

std::size_t ControlFixture::Sounds() const
{
    return cSoundManager::Instance()->GetInstanceCount();
}

// Returns the first frame whose three channels all lie within 6 of the pixel, which absorbs small
// rounding in drawing. A pixel of (131, 60, 2) differs from frame 7 by 3, 4 and 2 and gives 7.
int ControlFixture::FrameAt(float x, float y) const
{
    const Rgb seen = Unpack(PixelAt(x, y));
    for (int i = 0; i < 16; ++i) {
        if (std::abs(seen.r - kFrames[i].r) <= 6 && std::abs(seen.g - kFrames[i].g) <= 6
            && std::abs(seen.b - kFrames[i].b) <= 6)
            return i;
    }
    return -1;
}
