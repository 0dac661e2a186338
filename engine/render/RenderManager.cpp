/*
 * Ties the render settings to the configuration, then creates and owns the render system, the
 * camera and light managers and the list of updatable objects. The bound fields in the global
 * RenderSettings are the shared state: configuration values arrive there, a size out of range is
 * replaced there, and the desktop's mode is stored beside them. ConfiguredWindowSize stands apart
 * from this path, reading the configuration's text directly because it runs before any binding
 * exists.
 */
#include "engine/render/RenderManager.h"

#include "engine/core/PropertyValue.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLog.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"

#include "platform/DDraw7.h"

#include <algorithm>

namespace {

template <class T>
void BindSetting(const char* key, T* variable)
{
    // T is deduced from the field passed in, so changing a setting's declared type also changes
    // the type it is bound as.
    cConfig* config = cConfig::Instance();
    config->AddPersistentKey(key);
    config->GetValues().BindValue<T>(key, variable);
}

// The width's key has no "m_video_mode." prefix, unlike the height's.
constexpr const char* kWidthKey = "x_size";
constexpr const char* kHeightKey = "m_video_mode.y_size";

bool FitsSurface(std::int32_t size)
{
    // The lower bound is tested first, so a negative size never reaches the cast, which would turn
    // it into a huge unsigned number.
    return size >= 1 && static_cast<std::uint32_t>(size) <= platform::MAX_SURFACE_SIZE;
}

void BindRenderSettings()
{
    RenderSettings& s = GetRenderSettings();
    BindSetting(kWidthKey, &s.m_video_mode.x_size);
    BindSetting(kHeightKey, &s.m_video_mode.y_size);
    BindSetting("m_video_mode.bpp", &s.m_video_mode.bpp);
    BindSetting("video_fullscreen", &s.video_fullscreen);
    BindSetting("video_vsync", &s.video_vsync);
    BindSetting("video_brightness", &s.video_brightness);
    BindSetting("video_contrast", &s.video_contrast);
    BindSetting("video_gamma", &s.video_gamma);
    BindSetting("render_use_mip_mapping", &s.render_use_mip_mapping);
    BindSetting("render_show_octree_nodes", &s.render_show_octree_nodes);
    BindSetting("render_show_faces_edges", &s.render_show_faces_edges);
    BindSetting("render_show_faces_normals", &s.render_show_faces_normals);
    BindSetting("render_show_mip_maps", &s.render_show_mip_maps);
    BindSetting("render_texture_anisotropy", &s.render_texture_anisotropy);
    BindSetting("controls_invert_mouse", &s.controls_invert_mouse);
    BindSetting("screen_capture_take_screenshot_format", &s.screen_capture_take_screenshot_format);
}

// A size no surface can have ends every start in a fatal entry before the configuration is
// saved again, so the file would never be repaired: such a size falls back to the default,
// which the save then writes.
void RepairVideoSize()
{
    VideoMode& mode = GetRenderSettings().m_video_mode;
    // One bad size replaces both, which keeps width and height a matching pair: 1024 x 0 becomes
    // the default width and height, not 1024 by the default height.
    if (FitsSurface(mode.x_size) && FitsSurface(mode.y_size)) {
        return;
    }
    const VideoMode defaults;
    LOG_WARNING("Video size %d x %d is out of range: using %d x %d", static_cast<int>(mode.x_size),
        static_cast<int>(mode.y_size), static_cast<int>(defaults.x_size), static_cast<int>(defaults.y_size));
    mode.x_size = defaults.x_size;
    mode.y_size = defaults.y_size;
}

void MeasureDesktop()
{
    platform::DEVMODE desktop;
    platform::EnumCurrentDisplaySettings(&desktop);
    RenderSettings& s = GetRenderSettings();
    const float width = static_cast<float>(desktop.dmPelsWidth);
    const float height = static_cast<float>(desktop.dmPelsHeight);
    s.desktop_video_mode = VideoMode { static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
        static_cast<std::int32_t>(desktop.dmBitsPerPel) };
    // The height test also guards the division. A 1920 x 1080 desktop gives about 1.78 and counts
    // as wide; 1024 x 768 gives about 1.33 and does not.
    s.wide_desktop = height > 0.0f && static_cast<double>(width / height) > static_cast<double>(1.4f);
}

// A configured size read as its binding will read it, without binding it; 0 when it is missing
// or no surface can have it.
std::int32_t ConfiguredSize(const char* key)
{
    PropertyEntry* entry = cConfig::Instance()->GetValues().FindEntry(key);
    if (entry == nullptr) {
        return 0;
    }
    // Zero is outside the accepted range, so it can stand for "no usable size", also when parsing
    // leaves this starting value untouched.
    int size = 0;
    PropertyFromText(entry->GetText(), size);
    return FitsSurface(size) ? size : 0;
}

} // namespace

VideoMode RenderManager::ConfiguredWindowSize()
{
    VideoMode mode;
    const std::int32_t width = ConfiguredSize(kWidthKey);
    const std::int32_t height = ConfiguredSize(kHeightKey);
    // A single usable size is ignored: a width of 800 without a valid height still returns the
    // default pair.
    if (width != 0 && height != 0) {
        mode.x_size = width;
        mode.y_size = height;
    }
    return mode;
}

RenderManager::RenderManager()
{
    // The order matters: the repair examines the fields that the binding ties to the
    // configuration, and the sizes must be settled before the render system is created, since that
    // opens the display.
    BindRenderSettings();
    RepairVideoSize();
    MeasureDesktop();
    m_render_system.Reset(new RenderSystem_D3D7());
    m_camera_manager = new CameraManager();
    m_light_manager = new LightManager();
    m_lights_changed = false;

    cResourceManager* resources = cResourceManager::Instance();
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterParticleResourceType(resources);
    RegisterParticlesResourceType(resources);
}

RenderManager::~RenderManager()
{
    // Both managers are deleted while the render system is still held. The updatables are not
    // owned, so clearing the list destroys none of them.
    delete m_camera_manager;
    m_camera_manager = nullptr;
    delete m_light_manager;
    m_light_manager = nullptr;
    m_updatables.clear();
    m_render_system.Release();
}

int RenderManager::TestDevice()
{
    const int result = m_render_system->TestDevice();
    // Only a result of 1 leads to a reset, with the video mode checked first. The caller gets the
    // result from before the reset, so 1 is returned even if the display has been restored by
    // then.
    if (result == 1) {
        m_render_system->CheckVideoMode();
        m_render_system->Reset(RESET_DISPLAY | RESET_DEVICE_OBJECTS);
    }
    return result;
}

void RenderManager::AddUpdatable(Updatable* updatable)
{
    // Adding an object twice keeps one entry, so a single RemoveUpdatable is enough to drop it.
    if (std::find(m_updatables.begin(), m_updatables.end(), updatable) == m_updatables.end())
        m_updatables.push_back(updatable);
}

void RenderManager::RemoveUpdatable(Updatable* updatable)
{
    // An object that is not in the list is ignored. Erasing shifts the later entries down, so a
    // loop over GetUpdatables must not keep its iterators across this call.
    auto it = std::find(m_updatables.begin(), m_updatables.end(), updatable);
    if (it != m_updatables.end())
        m_updatables.erase(it);
}
