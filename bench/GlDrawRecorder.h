#pragma once

// One engine frame's draws, recorded at the GL layer and drawn again by plain GL: the quads and
// glyph vertices, textures, samplers, texture matrices, blend states and matrices of every
// glDrawRangeElements the device layer makes. The benchmark binaries wrap that call at link
// time (-Wl,--wrap=glDrawRangeElements), which counts the draws and records them while asked
// to.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchgl {

// Everything a recorded draw needs to be drawn again by plain GL.
struct Draw {
    GLenum mode { GL_TRIANGLES };
    GLuint end { 0 };
    std::vector<std::uint16_t> indices;
    std::vector<std::uint8_t> vertices;
    GLsizei stride { 0 };
    std::ptrdiff_t color_offset { -1 };
    std::ptrdiff_t uv_offset { -1 };
    std::ptrdiff_t normal_offset { -1 };
    float modelview[16] {};
    float projection[16] {};
    GLuint texture[2] { 0, 0 };
    GLuint sampler[2] { 0, 0 };
    float texture_matrix[2][16] {};
    bool blend { false };
    GLint blend_src { GL_ONE };
    GLint blend_dst { GL_ZERO };
};

// Draws made since last reset, by either path.
extern std::uint64_t g_draws;
// While set, every draw is appended to g_frame.
extern bool g_recording;
extern std::vector<Draw> g_frame;

// Draws the recorded frame with plain GL, changing only the state that differs from the draw
// before.
void DrawBare(const std::vector<Draw>& frame);

} // namespace benchgl
