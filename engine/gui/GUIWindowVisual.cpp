/*
 * Shows a window through one main model and a list of extra ones, passing colour, updates, drawing
 * and animation calls on to them. The main model is either borrowed from the GUI system's registry
 * or a quad built over a shader, and m_owns_model decides whether replacing it deletes it. The
 * property handlers bound in the constructor parse layout text and end in the same setters that
 * code calls directly.
 */
#include "engine/gui/GUIWindowVisual.h"

#include "engine/core/PropertyMap.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"
#include "engine/render/cShaderResource.h"

#include <algorithm>

namespace {

// The quad's mesh and object flags: a plain strip of two triangles.
constexpr std::uint32_t kQuadFlags = 0xC11;
// Flags every GUI model carries; 0x40 (lighting) and 0x80 are cleared on registry models.
constexpr std::uint32_t kGuiFlags = 0xC00;
constexpr std::uint32_t kRegistryCleared = 0xC0;

// Asked before an animation is started, so a model without that name keeps whatever it is playing.
bool Knows(const RenderObject* model, const std::string& name)
{
    return model->m_animation.m_ranges.count(name) != 0;
}

} // namespace

GUIWindowVisual::GUIWindowVisual(PropertyMap& properties)
    : m_camera(GUISystem::Instance()->GetCamera())
{
    using NoGetter = cSharedPtr<cDelegate<std::string&>>;
    properties.BindFunctions<std::string>(
        "model", MakeDelegate(this, &GUIWindowVisual::GetModelText), MakeDelegate(this, &GUIWindowVisual::OnModel));
    // The empty delegate stands in for a getter: "shader" and "uv" can be set by text, but the
    // visual supplies no text for them.
    properties.BindFunctions<std::string>("shader", NoGetter(), MakeDelegate(this, &GUIWindowVisual::OnShader));
    properties.BindFunctions<std::string>(
        "color", MakeDelegate(this, &GUIWindowVisual::GetColorText), MakeDelegate(this, &GUIWindowVisual::OnColor));
    properties.BindFunctions<std::string>("uv", NoGetter(), MakeDelegate(this, &GUIWindowVisual::OnUV));
}

GUIWindowVisual::~GUIWindowVisual()
{
    DropOwnModel();
}

// Leaves a registry model in place and m_model still pointing to it; only an owned quad is
// deleted, and the pointer is then nulled so that nothing draws it.
void GUIWindowVisual::DropOwnModel()
{
    if (!m_owns_model)
        return;
    delete m_model;
    m_model = nullptr;
    m_owns_model = false;
}

void GUIWindowVisual::SetModel(const std::string& name)
{
    m_model_name = name;
    if (RenderObject* model = GUISystem::Instance()->FindModel(name))
        SetModelObject(model);
}

void GUIWindowVisual::SetModelObject(RenderObject* model)
{
    if (model == nullptr)
        return;
    // Must come before m_model is overwritten, or the pointer to an owned quad would be lost. It
    // also resets m_owns_model, so the borrowed model is never deleted here.
    DropOwnModel();
    m_model = model;
    // The flags change on the shared object itself, so they hold for every window showing this
    // model.
    m_model->ClearFlags(kRegistryCleared);
    m_model->SetFlags(kGuiFlags);
}

void GUIWindowVisual::SetShaderByName(const std::string& name)
{
    // An empty name is no lookup at all; a missing one is logged by the resource manager.
    cResourcePtr<cShaderResource> resource;
    if (!name.empty())
        resource.Load(name);
    SetShader(cResourceObjectPtr<Shader>(resource));
}

void GUIWindowVisual::SetShader(const cResourceObjectPtr<Shader>& shader)
{
    // With an empty shader an owned quad is gone after this and only the extra models are drawn.
    DropOwnModel();
    m_shader = shader;
    if (!m_shader)
        return;
    cResourceObjectPtr<Mesh> mesh(new Mesh("window", 4, 4, kQuadFlags));
    // As a strip these indices give the triangles 0-1-2 and 1-2-3, which relies on the corner
    // order SetUV writes.
    const std::uint16_t indices[4] = { 0, 1, 2, 3 };
    mesh->GetIndexBuffer()->Write(0, 4, sizeof(std::uint16_t), indices);
    m_model = new RenderObject(mesh, kQuadFlags);
    m_owns_model = true;
    m_model->SetShader(m_shader);
    // SetUV writes the corner positions as well as the texture coordinates, so it has to run
    // before the bounds are updated.
    SetUV(1.0f, 1.0f);
    m_model->UpdateBounds(Matrix4::Identity);
    m_model->m_box.SetTransform(Matrix4::Identity);
    // A colour set while there was no model lives only in m_color, and the new quad takes it over
    // here.
    m_model->m_color = m_color;
}

// On a registry model this rewrites shared vertices, so other windows showing that model change
// too.
void GUIWindowVisual::SetUV(float u, float v)
{
    if (m_model == nullptr || m_model->GetVertexBuffer().IsEmpty())
        return;
    VertexBufferHandle& buffer = *m_model->GetVertexBuffer();
    // A registry model of fewer vertices is left alone rather than written past its end.
    if (buffer->GetVertexCount() < 4)
        return;
    auto* vertices = static_cast<Vertex*>(buffer.Lock(0, 4));
    if (vertices == nullptr)
        return;
    // Each row is x, y, u, v, in the order right bottom, right top, left bottom, left top.
    // SetUV(0.5, 1) gives the right edge u = 0.5, so the quad shows the left half of the texture.
    const float corners[4][4] = { { 1, 0, u, 0 }, { 1, 1, u, v }, { 0, 0, 0, 0 }, { 0, 1, 0, v } };
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].z = 0.0f;
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
    }
    buffer.Unlock();
}

void GUIWindowVisual::SetColor(const Color& color)
{
    m_color = color;
    if (m_model != nullptr)
        m_model->m_color = color;
    for (RenderObject* model : m_extra_models)
        model->m_color = color;
}

ShaderInstance* GUIWindowVisual::GetShaderInstance() const
{
    return m_model != nullptr && m_shader ? &m_model->GetShaderInstance() : nullptr;
}

void GUIWindowVisual::AddModel(RenderObject* model)
{
    model->SetFlags(kGuiFlags);
    // Unlike a registry model, an extra one keeps its 0x40 flag as it was.
    model->ClearFlags(0x80);
    m_extra_models.push_back(model);
}

// Removes the first match only, so a model added twice needs two calls. An unknown model is
// ignored.
void GUIWindowVisual::RemoveModel(RenderObject* model)
{
    const auto found = std::find(m_extra_models.begin(), m_extra_models.end(), model);
    if (found != m_extra_models.end())
        m_extra_models.erase(found);
}

void GUIWindowVisual::Update()
{
    if (m_model != nullptr)
        m_model->Update();
    for (RenderObject* model : m_extra_models)
        model->Update();
}

void GUIWindowVisual::Render()
{
    if (m_model != nullptr)
        m_model->Render();
    for (RenderObject* model : m_extra_models)
        model->Render();
}

bool GUIWindowVisual::PlayAnimation(const std::string& name)
{
    bool known = false;
    if (m_model != nullptr && Knows(m_model, name)) {
        AnimationController& animation = m_model->m_animation;
        if (animation.m_playing != 0) {
            // The new animation goes on at the same absolute frame when that lies in its range.
            const float frame = static_cast<float>(animation.m_current_first) + animation.m_position;
            animation.SetAnimation(name);
            animation.m_position = 0.0f;
            animation.SetFrame(frame);
        } else {
            animation.SetAnimation(name);
            animation.m_position = 0.0f;
        }
        animation.Play();
        known = true;
    }
    // Extra models restart from position 0 even when they were already playing.
    for (RenderObject* model : m_extra_models) {
        if (!Knows(model, name))
            continue;
        model->m_animation.SetAnimation(name);
        model->m_animation.m_position = 0.0f;
        model->m_animation.Play();
        known = true;
    }
    return known;
}

void GUIWindowVisual::StopAnimations()
{
    if (m_model != nullptr)
        m_model->m_animation.Stop();
    for (RenderObject* model : m_extra_models)
        model->m_animation.Stop();
}

void GUIWindowVisual::SetAnimationLoop(const std::string& name, bool loop)
{
    if (m_model != nullptr)
        m_model->m_animation.SetLoop(name, loop);
    for (RenderObject* model : m_extra_models)
        model->m_animation.SetLoop(name, loop);
}

bool GUIWindowVisual::IsAnimationPlaying(const std::string& name) const
{
    if (m_model != nullptr && m_model->m_animation.m_playing != 0 && m_model->m_animation.m_current_name == name)
        return true;
    // An extra model counts by its current animation alone, playing or stopped.
    return std::any_of(m_extra_models.begin(), m_extra_models.end(),
        [&](const RenderObject* model) { return model->m_animation.m_current_name == name; });
}

bool GUIWindowVisual::IsAnyAnimationPlaying() const
{
    if (m_model != nullptr && m_model->m_animation.m_playing != 0)
        return true;
    return std::any_of(m_extra_models.begin(), m_extra_models.end(),
        [](const RenderObject* model) { return model->m_animation.m_playing != 0; });
}

// Tests against the box as it was last placed, ignoring z and the extra models. Without a main
// model no point is inside.
bool GUIWindowVisual::ContainsPoint(const Vector2& point) const
{
    if (m_model == nullptr)
        return false;
    const Vector3& low = m_model->m_box.GetWorldMin();
    const Vector3& high = m_model->m_box.GetWorldMax();
    return low.x < point.x && point.x < high.x && low.y < point.y && point.y < high.y;
}

void GUIWindowVisual::OnColor(const std::string& text)
{
    // The zeros cover any component the parser leaves unwritten.
    float rgba[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    StringToFloats(text, rgba, 4);
    SetColor(Color { rgba[0], rgba[1], rgba[2], rgba[3] });
}

void GUIWindowVisual::GetColorText(std::string& text)
{
    char buffer[200];
    // Same component order as OnColor reads, so the text can be set again; 0.5 is written as
    // 0.500000.
    FormatString200(buffer, "%f %f %f %f", m_color.r, m_color.g, m_color.b, m_color.a);
    text = buffer;
}

void GUIWindowVisual::OnUV(const std::string& text)
{
    float uv[2] = { 0.0f, 0.0f };
    StringToFloats(text, uv, 2);
    SetUV(uv[0], uv[1]);
}
