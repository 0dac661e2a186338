/*
 * Stands in front of glDrawRangeElements by way of the linker's wrap option, counting draws and,
 * while recording is on, appending a snapshot of each 16-bit indexed draw to g_frame. DrawBare
 * replays such a list with plain GL calls. Vertices and indices are copied, but textures and
 * samplers are kept by name, so a replay needs those objects alive in its context.
 */
#include "bench/GlDrawRecorder.h"

#include <cstring>

// The linker binds this name to the library's own function, so calling it bypasses the wrapper
// below.
extern "C" void __real_glDrawRangeElements(
    GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices);

namespace benchgl {

// Counts intercepted and replayed draws alike; take the difference around a frame to get that
// frame's number.
std::uint64_t g_draws = 0;
bool g_recording = false;
std::vector<Draw> g_frame;

namespace {

// Distance in bytes from the position pointer, or -1 for a disabled array. It has meaning only
// when the attributes are interleaved with the positions: a pointer 24 bytes past the base gives
// 24.
std::ptrdiff_t OffsetOf(GLenum enabled, GLenum pointer, const std::uint8_t* base)
{
    if (!glIsEnabled(enabled))
        return -1;
    void* at = nullptr;
    glGetPointerv(pointer, &at);
    return static_cast<const std::uint8_t*>(at) - base;
}

// Reads indices and vertices through their pointers, so both must lie in client memory rather than
// be offsets into bound buffer objects.
void Record(GLenum mode, GLuint end, GLsizei count, const void* indices)
{
    Draw draw;
    draw.mode = mode;
    draw.end = end;
    const auto* first = static_cast<const std::uint16_t*>(indices);
    draw.indices.assign(first, first + count);
    void* base = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &base);
    GLint stride = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
    draw.stride = stride;
    const auto* bytes = static_cast<const std::uint8_t*>(base);
    // The range's end is inclusive, hence the + 1: end 3 with a stride of 36 copies 144 bytes.
    // Copying starts at vertex 0, not at the range's start, so the indices stay valid unshifted.
    draw.vertices.assign(bytes, bytes + static_cast<std::size_t>(end + 1) * static_cast<std::size_t>(stride));
    draw.color_offset = OffsetOf(GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER, bytes);
    draw.normal_offset = OffsetOf(GL_NORMAL_ARRAY, GL_NORMAL_ARRAY_POINTER, bytes);
    // This asks about the client-active unit alone; the replay feeds that one set of coordinates
    // to both units.
    draw.uv_offset = OffsetOf(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER, bytes);
    glGetFloatv(GL_MODELVIEW_MATRIX, draw.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, draw.projection);
    // The loop moves the active unit, so it is saved here and restored afterwards; otherwise
    // recording would alter the program's own later texture calls.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLint name = 0;
        GLint sampler = 0;
        // A unit with texturing off keeps the name 0, which DrawBare takes as the sign to disable
        // it.
        if (glIsEnabled(GL_TEXTURE_2D)) {
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
            glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        }
        draw.texture[unit] = static_cast<GLuint>(name);
        draw.sampler[unit] = static_cast<GLuint>(sampler);
        glGetFloatv(GL_TEXTURE_MATRIX, draw.texture_matrix[unit]);
    }
    glActiveTexture(static_cast<GLenum>(active));
    draw.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC, &draw.blend_src);
    glGetIntegerv(GL_BLEND_DST, &draw.blend_dst);
    g_frame.push_back(std::move(draw));
}

} // namespace

// Compares each draw with the one before and skips part of the state that has not changed; the
// first draw has no predecessor. The position array is not enabled here, so it must already be on,
// with no vertex or index buffer bound. The state of the last draw stays set on return.
void DrawBare(const std::vector<Draw>& frame)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Draw* last = nullptr;
    for (const Draw& draw : frame) {
        if (last == nullptr || std::memcmp(last->projection, draw.projection, sizeof draw.projection) != 0) {
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(draw.projection);
        }
        for (int unit = 0; unit < 2; ++unit) {
            const bool textureChanged = last == nullptr || last->texture[unit] != draw.texture[unit];
            // 64 bytes are the 16 floats of one matrix.
            const bool matrixChanged
                = last == nullptr || std::memcmp(last->texture_matrix[unit], draw.texture_matrix[unit], 64) != 0;
            if (!textureChanged && !matrixChanged && last->sampler[unit] == draw.sampler[unit])
                continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            if (draw.texture[unit] == 0) {
                glDisable(GL_TEXTURE_2D);
                continue;
            }
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, draw.texture[unit]);
            glBindSampler(static_cast<GLuint>(unit), draw.sampler[unit]);
            if (matrixChanged) {
                glMatrixMode(GL_TEXTURE);
                glLoadMatrixf(draw.texture_matrix[unit]);
            }
        }
        // The matrix mode is set again for each draw because the projection and texture steps
        // above may have left another one selected.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(draw.modelview);
        if (last == nullptr || last->blend != draw.blend)
            draw.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        if (last == nullptr || last->blend_src != draw.blend_src || last->blend_dst != draw.blend_dst)
            glBlendFunc(static_cast<GLenum>(draw.blend_src), static_cast<GLenum>(draw.blend_dst));
        // Each draw owns its vertex copy, so the array pointers have to be set anew even when the
        // layout is the same.
        const std::uint8_t* base = draw.vertices.data();
        glVertexPointer(3, GL_FLOAT, draw.stride, base);
        if (draw.normal_offset >= 0) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, draw.stride, base + draw.normal_offset);
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }
        if (draw.color_offset >= 0) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, draw.stride, base + draw.color_offset);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            // Drawing with a colour array leaves the current colour undefined, so white is set
            // explicitly.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        for (int unit = 0; unit < 2; ++unit) {
            // Coordinate arrays belong to the client-active unit, which is a separate selection
            // from glActiveTexture.
            glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            if (draw.uv_offset >= 0) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, draw.stride, base + draw.uv_offset);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
        }
        // Going through the wrapper would count the draw twice and, with recording on, append to
        // g_frame, perhaps while this loop walks it.
        __real_glDrawRangeElements(
            draw.mode, 0, draw.end, static_cast<GLsizei>(draw.indices.size()), GL_UNSIGNED_SHORT, draw.indices.data());
        ++g_draws;
        // Points into the caller's list, which therefore must not change during the replay.
        last = &draw;
    }
}

} // namespace benchgl

extern "C" void __wrap_glDrawRangeElements(
    GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices)
{
    using namespace benchgl;
    ++g_draws;
    // Draws with other index types are counted and passed on but not recorded, since Record reads
    // the indices as 16-bit values.
    if (g_recording && type == GL_UNSIGNED_SHORT)
        Record(mode, end, count, indices);
    __real_glDrawRangeElements(mode, start, end, count, type, indices);
}
