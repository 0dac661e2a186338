#pragma once

// A 1024 x 768 windowed display with the render manager, a camera set up as the GUI's
// (orthographic over 1024 x 768, y up), and the resource types fonts need, with the build's
// data folder and a folder of the test's own open; models, scenes and forms are known types. InitGui sets the GUI up as
// the game's initialisation does: the GUI system over 1024 x 768 with the fonts in its font table. Pixels read back are
// compared with the atlas the glyphs come from.

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIFont.h"
#include "engine/render/Image.h"
#include "engine/render/RenderManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraHandle;
class RenderObject;
class cResourceManager;

class FontFixture : public testing::Test
{
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The font ids InitGui fills: the regular face at 16, 20, 24, 32 and 48 from 0, the bold
    // one from 5.
    static constexpr int kRegular48 = 4;
    static constexpr int kBold32 = 8;

    void SetUp() override;
    void TearDown() override;

    // A font file in which every character from a to z and the blank is 5 units wide at size
    // 10 (advance 0.5).
    static std::string MonoFontFile();
    // The resource types the fixture's manager knows.
    static void RegisterTypes(cResourceManager* resources);

    // Writes a file into the test's own folder; call before OpenResources.
    void AddFile(const std::string& name, const std::string& bytes);
    // Opens the test's folder and, when asked, the build's data folder.
    void OpenResources(bool withBuildData = true);
    // A font over the "font" resource of that name.
    cSharedPtr<GUIFont> MakeFont(const std::string& name);

    // The GUI system, initialised, its screen 1024 x 768, its font table filled from the
    // generated fonts.
    void InitGui();
    // Clears, draws the model at `position` with the GUI camera, and reads the screen back as
    // ARGB rows, top first.
    std::vector<std::uint32_t> DrawAndRead(RenderObject& model, float x, float y);
    // One GUI frame: the update step, then the render step, read back.
    std::vector<std::uint32_t> RunGuiFrame();

    // How the pixels of a text's glyph quads agree with the atlas, counted where the glyph
    // upside down would look different and the atlas is clearly ink or clearly empty.
    struct Agreement {
        int upright { 0 };
        int flipped { 0 };
        int compared { 0 };
    };
    void LoadAtlas(const std::string& face);
    Agreement Compare(
        const GUIFont& font, const WString& text, const std::vector<std::uint32_t>& screen, float x, float y) const;
    // Lit pixels outside the box grown by `margin` on every side.
    static int InkOutside(
        const std::vector<std::uint32_t>& screen, float x0, float y0, float x1, float y1, float margin);
    static int LitPixels(const std::vector<std::uint32_t>& screen);

    std::unique_ptr<rendertest::DisplayScope> m_scope;
    std::unique_ptr<RenderManager> m_manager;
    CameraHandle* m_camera { nullptr };
    std::string m_folder;
    Image m_atlas;

private:
    int Coverage(float u, float v) const;
    int CertainCoverage(float u, float v) const;
};
