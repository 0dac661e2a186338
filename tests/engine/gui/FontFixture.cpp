#include "tests/engine/gui/FontFixture.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/GUIFontResource.h"
#include "engine/gui/GUITextResource.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Larger than the window, so that a 1024 x 768 window keeps its whole client area.
TestDisplay LargeDesktop()
{
    TestDisplay d;
    d.desktop = { 2560, 1600, 32, 60 };
    d.modes = { { 2560, 1600, 32, 60 }, { 1024, 768, 32, 60 } };
    return d;
}

} // namespace

void FontFixture::SetUp()
{
    m_scope = std::make_unique<rendertest::DisplayScope>(LargeDesktop(),
        rendertest::DisplayScope::WindowedSettings(kWidth, kHeight));
    m_manager.reset(RenderManager::CreateInstance());
    m_manager->GetRenderSystem()->SetClearColor(Color { 0.0f, 0.0f, 0.0f, 1.0f });
    m_camera = m_manager->GetCameraManager()->CreateCamera(1);
    (*m_camera)->m_near = 1000.0f;
    (*m_camera)->m_far = -1000.0f;
    (*m_camera)->m_width = static_cast<float>(kWidth);
    (*m_camera)->m_height = static_cast<float>(kHeight);
    static int s_folders = 0;
    m_folder = testsupport::MakeTempDir("fonts" + std::to_string(++s_folders));
    cResourceManager* resources = cResourceManager::CreateInstance();
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterFontResourceTypes(resources);
    RegisterTextResourceType(resources);
}

void FontFixture::TearDown()
{
    // Textures first, while the display they hold surfaces of still exists.
    if (TextureCache::Exists()) {
        delete TextureCache::Instance();
    }
    if (cResourceManager::Exists()) {
        delete cResourceManager::Instance();
    }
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

cSharedPtr<GUIFont> FontFixture::MakeFont(const std::string& name)
{
    cResourcePtr<GUIFontResource> resource(name);
    EXPECT_FALSE(resource.IsEmpty()) << name;
    return cSharedPtr<GUIFont>(new GUIFont(resource));
}

std::vector<std::uint32_t> FontFixture::DrawAndRead(RenderObject& model, float x, float y)
{
    RenderSystem* system = m_manager->GetRenderSystem();
    EXPECT_EQ(system->BeginFrame(), DD_OK);
    m_manager->GetCameraManager()->UpdateViewport();
    m_manager->GetCameraManager()->SetActiveCamera(m_camera, false);
    Matrix4 world = Matrix4::Identity;
    world(3, 0) = x;
    world(3, 1) = y;
    system->SetWorldTransform(world);
    model.Render();
    std::vector<std::uint32_t> argb;
    EXPECT_EQ(m_device->ReadPixels(RECT { 0, 0, kWidth, kHeight }, argb), DD_OK);
    system->EndFrame();
    return argb;
}
