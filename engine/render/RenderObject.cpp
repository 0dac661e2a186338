/*
 * Poses, animates and draws one instance of a mesh. Construction clones the mesh's controllers,
 * settles which buffers are shared or private, and puts the clones at frame zero. From then on
 * Update moves the shader and animation, hands the resulting frames to the controllers and
 * recounts the triangles, and Render draws from the state that leaves. The triangle count links
 * the two: at zero, Update skips the controllers' Apply step and Render returns at once.
 */
#include "engine/render/RenderObject.h"

#include "engine/core/VectorUtils.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/MeshController.h"
#include "engine/render/RenderManager.h"
#include "engine/render/Vertex.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t MeshFlagsOf(const cResourceObjectPtr<Mesh>& mesh)
{
    return mesh ? mesh->GetFlags() : 0u;
}

// Without a mesh the animation gets one frame and base frame 1, so the controller has a valid
// state even for an empty object.
AnimationController AnimationOf(const cResourceObjectPtr<Mesh>& mesh)
{
    return mesh ? AnimationController(mesh->GetFrameCount(), mesh->GetBaseFrame()) : AnimationController(1, 1);
}

} // namespace

// The pair always starts on its second flag, whatever the caller or the mesh asks for: flags 0x240
// with no mesh flags lose 0x200, gain 0x400 and end as 0x440. The initialisers read the parameter
// rather than m_mesh, which is declared after the public members and not yet set at that point.
RenderObject::RenderObject(const cResourceObjectPtr<Mesh>& mesh, std::uint32_t flags)
    : m_render_flags(((flags | MeshFlagsOf(mesh)) & ~RENDER_PAIR_FIRST) | RENDER_PAIR_SECOND)
    , m_animation(AnimationOf(mesh))
    , m_mesh(mesh)
{
    // The clones and buffers must exist before the clones run, because running them applies their
    // frame-zero pose.
    CloneControllers();
    RunControllersAtFrameZero();
    RefreshPrimitiveCount();
}

RenderObject::RenderObject(const RenderObject& other)
    : m_render_flags(other.m_render_flags)
    , m_animation(other.m_animation)
    , m_draw_with_color(other.m_draw_with_color)
    , m_mesh(other.m_mesh)
{
    // The controller list is not copied from the source: a clone is made for one object, passed to
    // Clone as this, and is deleted by that object's destructor. Sharing the pointers would delete
    // them twice.
    CloneControllers();
    // The clones start from the mesh's prototypes, not from the source's clones.
    RunControllersAtFrameZero();
    RefreshPrimitiveCount();
    // The same shader with its own start positions, as SetShader gives them; the instance
    // does not hand out its shader holder, so the copy is taken whole and then restarted.
    m_shader = other.m_shader;
    m_shader.RandomizeStart();
}

RenderObject::~RenderObject()
{
    DeleteAll(m_controllers);
}

// Makes at most one private copy of each buffer. The first clone that asks for its own gets it
// made from the mesh's buffer, and later clones find the holder filled and work on the same copy.
// A holder still empty after the loop takes the mesh's buffer itself.
void RenderObject::CloneControllers()
{
    if (!m_mesh)
        return;
    const Mesh& mesh = *m_mesh.Get();
    for (const MeshController* prototype : mesh.GetControllers()) {
        MeshController* clone = prototype->Clone(this);
        m_controllers.push_back(clone);
        if (clone->NeedsOwnIndexBuffer() && m_index_buffer.IsEmpty() && !mesh.GetIndexBuffer().IsEmpty())
            m_index_buffer.Reset(new IndexBufferHandle(*mesh.GetIndexBuffer()));
        if (clone->NeedsOwnVertexBuffer() && m_vertex_buffer.IsEmpty() && !mesh.GetVertexBuffer().IsEmpty())
            m_vertex_buffer.Reset(new VertexBufferHandle(*mesh.GetVertexBuffer()));
    }
    if (m_index_buffer.IsEmpty())
        m_index_buffer = mesh.GetIndexBuffer();
    if (m_vertex_buffer.IsEmpty())
        m_vertex_buffer = mesh.GetVertexBuffer();
}

void RenderObject::RunControllersAtFrameZero()
{
    for (MeshController* controller : m_controllers) {
        controller->SetFrames(0, 0, 0.0f);
        controller->Update();
        controller->SetFrames(0, 0, 0.0f);
        controller->Apply();
    }
}

// A strip of 10 indices holds 8 triangles, a list of 10 holds 3 and the odd index is ignored. The
// test for fewer than 2 keeps the unsigned subtraction from wrapping to about four billion.
void RenderObject::RefreshPrimitiveCount()
{
    if (!m_mesh) {
        m_primitive_count = 0;
        return;
    }
    const std::uint32_t indices = m_mesh->GetIndexCount();
    if (m_mesh->GetStrip() != 0)
        m_primitive_count = indices < 2 ? 0 : indices - 2;
    else
        m_primitive_count = indices / 3;
}

void RenderObject::SetFlags(std::uint32_t bits)
{
    // When both pair bits arrive together the first one wins: SetFlags(0x600) leaves 0x200 set and
    // 0x400 clear.
    m_render_flags |= bits;
    if ((bits & RENDER_PAIR_FIRST) != 0)
        m_render_flags &= ~RENDER_PAIR_SECOND;
    else if ((bits & RENDER_PAIR_SECOND) != 0)
        m_render_flags &= ~RENDER_PAIR_FIRST;
}

void RenderObject::ClearFlags(std::uint32_t bits)
{
    // Clearing one flag of the pair turns the other on. Both are raised first and the requested
    // bits then removed, so ClearFlags(0x200) leaves 0x400, while ClearFlags(0x600) leaves
    // neither.
    if ((bits & (RENDER_PAIR_FIRST | RENDER_PAIR_SECOND)) != 0)
        m_render_flags |= RENDER_PAIR_FIRST | RENDER_PAIR_SECOND;
    m_render_flags &= ~bits;
}

void RenderObject::SetShader(const cResourceObjectPtr<Shader>& shader)
{
    m_shader.SetShader(shader);
}

void RenderObject::ComputeLocalBounds()
{
    // The corners start inverted at the float limits, so the first vertex read replaces both of
    // them.
    constexpr float kFar = 3.4028235e38f;
    Vector3 low { kFar, kFar, kFar };
    Vector3 high { -kFar, -kFar, -kFar };
    if (m_mesh && !m_vertex_buffer.IsEmpty() && !m_index_buffer.IsEmpty()) {
        VertexBufferHandle& vertices = *m_vertex_buffer;
        IndexBufferHandle& indices = *m_index_buffer;
        const std::uint32_t vertexCount = vertices->GetVertexCount();
        // The mesh and the buffer each have an index count; the smaller keeps the reads inside
        // both.
        std::uint32_t indexCount = std::min(m_mesh->GetIndexCount(), indices->GetIndexCount());
        if (vertexCount > 0 && indexCount > 0) {
            const auto* index = static_cast<const std::uint8_t*>(indices.Lock(0, indexCount));
            const std::uint32_t width = indices->GetElementSize();
            // Indices are 2 bytes wide or else read as 4. They are copied out with memcpy because
            // the locked bytes carry no alignment or type promise.
            const auto indexAt = [&](std::uint32_t i) {
                if (width == 2) {
                    std::uint16_t narrow = 0;
                    std::memcpy(&narrow, index + 2 * static_cast<std::size_t>(i), 2);
                    return std::uint32_t { narrow };
                }
                std::uint32_t n = 0;
                std::memcpy(&n, index + 4 * static_cast<std::size_t>(i), 4);
                return n;
            };
            // Only the vertices the indices reach are read, so a large buffer of which little
            // is used is not filled in to the end.
            std::uint32_t reached = 0;
            // Indices 0, 5 and 2 give a reach of 6, so vertices 0 to 5 are requested. An index
            // past the vertex count is left out here and again below, which keeps the second loop
            // within the range that was read.
            for (std::uint32_t i = 0; index != nullptr && i < indexCount; ++i) {
                const std::uint32_t n = indexAt(i);
                if (n < vertexCount)
                    reached = std::max(reached, n + 1);
            }
            const auto* vertex = static_cast<const Vertex*>(vertices.Read(0, reached));
            for (std::uint32_t i = 0; index != nullptr && i < indexCount; ++i) {
                const std::uint32_t n = indexAt(i);
                if (n >= vertexCount)
                    continue;
                const Vertex& v = vertex[n];
                low = { std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z) };
                high = { std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z) };
            }
            indices.Unlock();
        }
    }
    m_box.Set(low, high);
}

void RenderObject::UpdateBounds(const Matrix4& world)
{
    ComputeLocalBounds();
    m_box.SetTransform(world);
}

void RenderObject::SetBoundingBox(const BoundingBox* box)
{
    if (box != nullptr)
        m_box = *box;
    m_bounds_changed = true;
}

void RenderObject::Update(AnimationStep step)
{
    // A zero step still runs everything below, so the pose is rebuilt at the current frame.
    const float dt = step == AnimationStep::FrameTime ? cTimerManager::Instance()->GetDt() : 0.0f;
    m_shader.Advance(dt);
    if (m_mesh && (m_mesh->GetFlags() & MESH_ANIMATED) != 0)
        m_animation.Update(dt);
    m_bounds_changed = true;
    for (MeshController* controller : m_controllers) {
        controller->SetFrames(m_animation.m_frame, m_animation.m_next_frame, m_animation.m_blend);
        controller->Update();
    }
    // Both flags are needed. The identity transform leaves the box in the object's own space;
    // UpdateBounds is the way to place it in the world.
    if ((m_render_flags & RENDER_BOUNDS_EVERY_UPDATE) != 0 && (m_render_flags & RENDER_BOUNDS_FROM_VERTICES) != 0) {
        ComputeLocalBounds();
        m_box.SetTransform(Matrix4::Identity);
        m_bounds_changed = true;
    }
    RefreshPrimitiveCount();
    if (m_primitive_count == 0)
        return;
    // Frames are handed over again before Apply, the same sequence RunControllersAtFrameZero uses.
    for (MeshController* controller : m_controllers) {
        controller->SetFrames(m_animation.m_frame, m_animation.m_next_frame, m_animation.m_blend);
        controller->Apply();
    }
}

void RenderObject::Render()
{
    if (!m_mesh || m_vertex_buffer.IsEmpty() || m_index_buffer.IsEmpty() || m_primitive_count == 0)
        return;
    RenderManager* manager = RenderManager::Instance();
    RenderSystem* system = manager->GetRenderSystem();
    const bool lighting = (m_render_flags & RENDER_LIGHTING) != 0;
    manager->GetLightManager()->EnableLighting(lighting);
    system->SetNormalizeNormals(lighting);
    // Drawing order decides visibility: render objects never use the depth buffer.
    system->SetZEnable(false);
    system->SetZWrite(false);
    const bool twoSided = (m_render_flags & RENDER_TWO_SIDED) != 0;
    // A one-sided object culls clockwise faces or nothing. A two-sided one sets its cull mode per
    // pass in the loop below.
    if (!twoSided)
        system->SetCullMode((m_render_flags & RENDER_CULL_CLOCKWISE) != 0 ? 1 : 0);
    // The draw calls take neither shader nor buffers as arguments, so these are made current
    // first.
    m_shader.Apply();
    (*m_index_buffer)->MakeCurrent();
    (*m_vertex_buffer)->MakeCurrent();

    const bool strip = m_mesh->GetStrip() != 0;
    const std::uint32_t vertexCount = m_mesh->GetVertexCount();
    const int passes = twoSided ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The first pass drops counter-clockwise faces and the second drops clockwise ones. With
        // no depth test, the faces of the second pass end up on top.
        if (twoSided)
            system->SetCullMode(pass == 0 ? 2 : 1);
        if (m_draw_with_color)
            system->DrawIndexedColored(strip, 0, 0, vertexCount, 0, m_primitive_count, m_color);
        else
            system->DrawIndexed(strip, 0, 0, vertexCount, 0, m_primitive_count);
    }
}
