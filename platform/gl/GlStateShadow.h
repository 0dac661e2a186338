#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// What the device last sent to GL for the state every draw touches (texture units, samplers
// and the client vertex arrays), so that a draw sends only what changed. An unknown entry is
// always sent. Everything that changes this state behind the shadow's back (a device made or
// reset, a texture or sampler deleted, surfaces lost) must tell it, or a draw would skip a
// call GL needed. One per GL context: a new context starts with nothing known.
class GlStateShadow
{
public:
    static constexpr std::uint32_t kUnits = 2;

    void Invalidate();

    void ActiveTexture(std::uint32_t unit);
    // Switches to the unit only when its enable changes, so a unit that stays off costs nothing.
    void EnableTexture2D(std::uint32_t unit, bool on);
    // On the active unit.
    void BindTexture(GLuint name);
    // For a texture's storage or texels: goes to GL even while the layer records.
    void BindTextureForObjectWork(GLuint name);
    void BindSampler(std::uint32_t unit, GLuint sampler);
    // Deleting a texture or sampler unbinds it wherever it was bound.
    void ForgetTexture(GLuint name);
    void ForgetSampler(GLuint sampler);

    void VertexPointer(GLsizei stride, const void* pointer);
    // A null pointer turns the array off and sets the current value the draw then uses.
    void NormalPointer(GLsizei stride, const void* pointer);
    void ColorPointer(GLsizei stride, const void* pointer);
    void TexCoordPointer(std::uint32_t unit, GLsizei stride, const void* pointer);

private:
    struct Array {
        std::optional<bool> m_on;
        std::optional<GLsizei> m_stride;
        std::optional<const void*> m_pointer;
    };
    struct Unit {
        std::optional<bool> m_texture_2d;
        std::optional<GLuint> m_texture;
        std::optional<GLuint> m_sampler;
        Array m_coords;
    };

    // Whether `value` must be sent; records it as sent when so.
    template <typename T>
    static bool Changed(std::optional<T>& known, T value);
    // Whether the array's pointer must be sent after its on/off state is brought up to date.
    bool ArrayChanged(Array& array, GLenum cap, GLsizei stride, const void* pointer);

    std::optional<std::uint32_t> m_active_unit;
    std::optional<std::uint32_t> m_client_unit;
    std::array<Unit, kUnits> m_units;
    Array m_vertex;
    Array m_normal;
    Array m_color;
};

} // namespace platform
