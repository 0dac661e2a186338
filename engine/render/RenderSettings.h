#pragma once

#include <cstdint>

struct VideoMode {
    std::int32_t x_size { 1024 };
    std::int32_t y_size { 768 };
    std::int32_t bpp { 32 };
};

// The video and render settings. They live for the whole process, not in the render
// manager: the render system reads them while the manager is still being constructed. The
// manager binds each to its configuration key; the defaults here are the ones used when the
// configuration file names none.
struct RenderSettings {
    VideoMode m_video_mode;
    bool video_fullscreen { true };
    bool video_vsync { true };
    float video_brightness { 1.0f };
    float video_contrast { 1.0f };
    float video_gamma { 1.0f };
    bool render_use_mip_mapping { true };
    bool render_show_octree_nodes { false };
    bool render_show_faces_edges { false };
    bool render_show_faces_normals { false };
    bool render_show_mip_maps { false };
    std::int32_t render_texture_anisotropy { 1 };
    bool controls_invert_mouse { false };
    std::int32_t screen_capture_take_screenshot_format { 0 };

    // Measured by the render manager at construction.
    VideoMode desktop_video_mode { 0, 0, 0 };
    bool wide_desktop { false };
};

RenderSettings& GetRenderSettings();
