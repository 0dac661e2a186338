#pragma once

// A 1024 x 768 windowed display with the render manager, a camera set up as the GUI's
// (orthographic over 1024 x 768, y up), and the resource types fonts need, with the build's
// data folder and a folder of the test's own open.

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIFont.h"
#include "engine/render/RenderManager.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/resources/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraHandle;
class RenderObject;

class FontFixture : public testing::Test
{
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override;
    void TearDown() override;

    // Writes a file into the test's own folder; call before OpenResources.
    void AddFile(const std::string& name, const std::string& bytes);
    // Opens the test's folder and, when asked, the build's data folder.
    void OpenResources(bool withBuildData = true);
    // A font over the "font" resource of that name.
    cSharedPtr<GUIFont> MakeFont(const std::string& name);

    // Clears, draws the model at `position` with the GUI camera, and reads the screen back as
    // ARGB rows, top first.
    std::vector<std::uint32_t> DrawAndRead(RenderObject& model, float x, float y);

    std::unique_ptr<rendertest::DisplayScope> m_scope;
    std::unique_ptr<RenderManager> m_manager;
    CameraHandle* m_camera { nullptr };
    std::string m_folder;
};
