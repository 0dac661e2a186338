/*
 * Remembers the texture, sampler and vertex array state last given to GL and drops calls that
 * would repeat it. Each remembered value is optional, and an empty one means unknown, so the next
 * call for it is sent. Setters note the new value through Changed and then issue the call, which
 * is merely counted while recording. Code that changes this state in GL by another route must call
 * Invalidate or the matching Forget method, or later calls may be wrongly skipped.
 */
#include "platform/gl/GlStateShadow.h"

#include "platform/DDrawTesting.h"
#include "platform/gl/GlIssue.h"

namespace platform {

namespace {

bool g_shadowing = true;

} // namespace

void SetStateShadowing(bool on)
{
    g_shadowing = on;
}

template <typename T>
bool GlStateShadow::Changed(std::optional<T>& known, T value)
{
    if (g_shadowing && known == value)
        return false;
    // Noted even with shadowing off, so that turning it back on compares against current values.
    known = value;
    return true;
}

void GlStateShadow::Invalidate()
{
    *this = GlStateShadow {};
}

void GlStateShadow::ActiveTexture(std::uint32_t unit)
{
    if (Changed(m_active_unit, unit))
        ORV_GL(glActiveTexture(GL_TEXTURE0 + unit));
}

void GlStateShadow::EnableTexture2D(std::uint32_t unit, bool on)
{
    // Asked before switching units, so an unchanged enable costs no glActiveTexture. The switch
    // must still precede the enable, which acts on the active unit.
    if (!Changed(m_units[unit].m_texture_2d, on))
        return;
    ActiveTexture(unit);
    ORV_GL(on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D));
}

void GlStateShadow::BindTexture(GLuint name)
{
    // Without a known unit the bind lands on a unit nobody can name: forget them all.
    if (!m_active_unit) {
        for (Unit& unit : m_units)
            unit.m_texture.reset();
        ORV_GL(glBindTexture(GL_TEXTURE_2D, name));
        return;
    }
    if (Changed(m_units[*m_active_unit].m_texture, name))
        ORV_GL(glBindTexture(GL_TEXTURE_2D, name));
}

void GlStateShadow::BindTextureForObjectWork(GLuint name)
{
    // Work on a texture object needs it really bound, while BindTexture would only count the bind
    // during recording.
    if (!g_gl_recording) {
        BindTexture(name);
        return;
    }
    // GL's binding is no longer the one the shadow believes in; a stop sends everything anyway.
    NoteIssuedCall();
    for (Unit& unit : m_units)
        unit.m_texture.reset();
    glBindTexture(GL_TEXTURE_2D, name);
}

void GlStateShadow::BindSampler(std::uint32_t unit, GLuint sampler)
{
    if (Changed(m_units[unit].m_sampler, sampler))
        ORV_GL(glBindSampler(unit, sampler));
}

void GlStateShadow::ForgetTexture(GLuint name)
{
    // GL puts binding 0 in place of a deleted texture. Keeping the old name would also skip the
    // bind of a new texture that is given the same name.
    for (Unit& unit : m_units)
        if (unit.m_texture == name)
            unit.m_texture = 0u;
}

// Deleting a bound sampler likewise leaves 0 on its unit, and its name can be handed out again.
void GlStateShadow::ForgetSampler(GLuint sampler)
{
    for (Unit& unit : m_units)
        if (unit.m_sampler == sampler)
            unit.m_sampler = 0u;
}

// Turns the array on or off and tells the caller whether to send its pointer. A null pointer means
// off and leaves the noted stride and pointer alone, since GL keeps them too: turning the array on
// again with the same ones sends only the enable.
bool GlStateShadow::ArrayChanged(Array& array, GLenum cap, GLsizei stride, const void* pointer)
{
    const bool on = pointer != nullptr;
    if (Changed(array.m_on, on))
        ORV_GL(on ? glEnableClientState(cap) : glDisableClientState(cap));
    if (!on)
        return false;
    // Both always go together to GL, so both are noted.
    const bool strideChanged = Changed(array.m_stride, stride);
    const bool pointerChanged = Changed(array.m_pointer, pointer);
    return strideChanged || pointerChanged;
}

void GlStateShadow::VertexPointer(GLsizei stride, const void* pointer)
{
    if (ArrayChanged(m_vertex, GL_VERTEX_ARRAY, stride, pointer))
        ORV_GL(glVertexPointer(3, GL_FLOAT, stride, pointer));
}

void GlStateShadow::NormalPointer(GLsizei stride, const void* pointer)
{
    // Read before ArrayChanged overwrites it. Unknown counts as on, so after Invalidate a null
    // pointer still sets the normal.
    const bool wasOn = m_normal.m_on.value_or(true);
    if (ArrayChanged(m_normal, GL_NORMAL_ARRAY, stride, pointer))
        ORV_GL(glNormalPointer(GL_FLOAT, stride, pointer));
    // A draw with the array on leaves the current normal undefined; nothing else sets it.
    if (!pointer && (wasOn || !g_shadowing))
        ORV_GL(glNormal3f(0.0f, 0.0f, 0.0f));
}

void GlStateShadow::ColorPointer(GLsizei stride, const void* pointer)
{
    const bool wasOn = m_color.m_on.value_or(true);
    // GL_BGRA matches the byte order of a 0xAARRGGBB colour in little-endian memory.
    if (ArrayChanged(m_color, GL_COLOR_ARRAY, stride, pointer))
        ORV_GL(glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, pointer));
    // Vertices without colours draw white, not with whatever the last coloured draw left behind.
    if (!pointer && (wasOn || !g_shadowing))
        ORV_GL(glColor4f(1.0f, 1.0f, 1.0f, 1.0f));
}

void GlStateShadow::TexCoordPointer(std::uint32_t unit, GLsizei stride, const void* pointer)
{
    Array& coords = m_units[unit].m_coords;
    const bool on = pointer != nullptr;
    // The client unit is switched only when this unit's array has something to change.
    const bool onChanges = !g_shadowing || coords.m_on != on;
    // Compared directly because Changed would store the new values, and ArrayChanged below would
    // then see no difference.
    const bool pointerChanges = on && (!g_shadowing || coords.m_stride != stride || coords.m_pointer != pointer);
    if (!onChanges && !pointerChanges)
        return;
    // The client unit decides which unit's array the calls below affect, so it is switched first.
    if (Changed(m_client_unit, unit))
        ORV_GL(glClientActiveTexture(GL_TEXTURE0 + unit));
    if (ArrayChanged(coords, GL_TEXTURE_COORD_ARRAY, stride, pointer))
        ORV_GL(glTexCoordPointer(2, GL_FLOAT, stride, pointer));
}

} // namespace platform
