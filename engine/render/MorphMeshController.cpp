/*
 * Blends two stored frames of a mesh, weighted by m_blend, into its bounding box and its vertex
 * buffer. Update works out only the box and Apply only the vertices, so each keeps its own record
 * of the frames and blend it last used and skips the arithmetic while they still match. A frame
 * index without stored data leaves the target as it was.
 */
#include "engine/render/MorphMeshController.h"

#include "engine/render/AnimationMath.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"

#include <algorithm>

void MorphMeshController::Update()
{
    if (m_frame >= m_boxes.size() || m_next_frame >= m_boxes.size())
        return;
    if (!IsComputedFor(m_boxed)) {
        const BoundingBox& a = m_boxes[m_frame];
        const BoundingBox& b = m_boxes[m_next_frame];
        const Vector3 centre = Lerp(a.GetCenter(), b.GetCenter(), m_blend);
        const Vector3 half = Lerp(a.GetHalfExtents(), b.GetHalfExtents(), m_blend);
        m_box.Set(centre - half, centre + half);
        m_boxed = { true, m_frame, m_next_frame, m_blend, nullptr, 0 };
    }
    // The object's box is public and may have been changed meanwhile: it is given back each time.
    if (m_target != nullptr)
        m_target->SetBoundingBox(&m_box);
}

void MorphMeshController::Apply()
{
    // The owner keeps one buffer for its whole life, so the one last written is still the
    // target's; unlocked since, it still holds this blend.
    if (IsComputedFor(m_blended) && m_blended.buffer->GetGeneration() == m_blended.generation)
        return;
    if (m_target == nullptr || m_target->GetVertexBuffer().IsEmpty())
        return;
    VertexBufferHandle& buffer = *m_target->GetVertexBuffer();
    const std::size_t count = buffer->GetVertexCount();
    const std::size_t last = std::max(m_frame, m_next_frame);
    // The higher of the two frames decides whether the data suffices: with 100 vertices and frames
    // 2 and 3, at least 400 stored vertices are needed.
    if (count == 0 || (last + 1) * count > m_vertices.size())
        return;
    const MorphVertex* from = &m_vertices[m_frame * count];
    const MorphVertex* to = &m_vertices[m_next_frame * count];
    const float t = m_blend;
    auto* out = static_cast<Vertex*>(buffer.Lock(0, static_cast<std::uint32_t>(count)));
    for (std::size_t v = 0; v < count; ++v) {
        const MorphVertex& f = from[v];
        const MorphVertex& g = to[v];
        out[v].x = g.position.x * t + f.position.x * (1.0f - t);
        out[v].y = g.position.y * t + f.position.y * (1.0f - t);
        out[v].z = g.position.z * t + f.position.z * (1.0f - t);
        out[v].nx = g.normal.x * t + f.normal.x * (1.0f - t);
        out[v].ny = g.normal.y * t + f.normal.y * (1.0f - t);
        out[v].nz = g.normal.z * t + f.normal.z * (1.0f - t);
        out[v].u = g.u * t + f.u * (1.0f - t);
        out[v].v = g.v * t + f.v * (1.0f - t);
    }
    buffer.Unlock();
    // Recorded after the unlock so that the generation covers this write itself; a later change to
    // it makes the next Apply blend again.
    m_blended = { true, m_frame, m_next_frame, m_blend, buffer.Get(), buffer->GetGeneration() };
}

MeshController* MorphMeshController::Clone(RenderObject* owner) const
{
    auto* clone = new MorphMeshController(*this);
    clone->BindClone(owner);
    // The copied records describe work done for the source. Kept, m_blended would make Apply check
    // the source's buffer and skip the clone's first blend.
    clone->m_boxed = {};
    clone->m_blended = {};
    return clone;
}
