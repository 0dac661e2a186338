/*
 * Poses a skeleton from stored keys and deforms the mesh's vertices with it on the processor.
 * Update blends two key frames into each bone's matrices and merges the bone boxes into the
 * model's box; Apply then writes the weighted vertices to the target's buffer. Apply reads the
 * matrices the last Update left, so a new pose shows only when Update runs before it.
 */
#include "engine/render/SkinnedMeshController.h"

#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"

#include <algorithm>

namespace {

// The extent the animated box starts from: a model whose bones all stay out of it keeps this
// inverted box.
constexpr float kBoxStart = 100000.0f;

Vector3 operator*(float s, const Vector3& v)
{
    return { s * v.x, s * v.y, s * v.z };
}

void PoseBone(Bone& bone, const BoneKey& k0, const BoneKey& k1, float t)
{
    bone.position = Lerp(k0.position, k1.position, t);
    bone.rotation = Slerp(k0.rotation, k1.rotation, t);
    const Vector3 scale0 { k0.scale[0], k0.scale[1], k0.scale[2] };
    const Vector3 scale1 { k1.scale[0], k1.scale[1], k1.scale[2] };
    bone.scale = Lerp(scale0, scale1, t);

    // Kept apart from the full matrix, without translation or scale, because Apply turns normals
    // with it.
    bone.rotation_matrix = QuaternionToMatrix(bone.rotation);
    Matrix4 translation;
    translation.MakeTranslation(bone.position);
    translation.Multiply(bone.matrix, bone.rotation_matrix);
    // The key's scale values are stored last axis first.
    const float rowScale[3] = { bone.scale.z, bone.scale.y, bone.scale.x };
    // Only the 3 x 3 part is scaled, so the bone's translation stays as the key gave it.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            bone.matrix(row, column) *= rowScale[row];
    }
    // Must follow the scaling, or the box would not match the bone's final matrix.
    bone.box.SetTransform(bone.matrix);
}

} // namespace

void SkinnedMeshController::Update()
{
    const std::size_t boneCount = m_bones.size();
    if (boneCount > 0) {
        // The later frame decides how many keys are needed: 20 bones with frames 3 and 4 need 5 x
        // 20 = 100. With fewer, the previous pose and box stay.
        const std::size_t last = std::max(m_frame, m_next_frame);
        if ((last + 1) * boneCount > m_keys.size())
            return;
        for (std::size_t b = 0; b < boneCount; ++b)
            PoseBone(m_bones[b], m_keys[m_frame * boneCount + b], m_keys[m_next_frame * boneCount + b], m_blend);
    }

    Vector3 low { kBoxStart, kBoxStart, kBoxStart };
    Vector3 high { -kBoxStart, -kBoxStart, -kBoxStart };
    for (const Bone& bone : m_bones) {
        // Such bones are still posed and still move vertices; they are only left out of the box.
        if (bone.bounds_flag != 0)
            continue;
        const Vector3& a = bone.box.GetWorldMin();
        const Vector3& b = bone.box.GetWorldMax();
        low = { std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z) };
        high = { std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z) };
    }
    m_box.Set(low, high);
    if (m_target != nullptr)
        m_target->SetBoundingBox(&m_box);
}

void SkinnedMeshController::Apply()
{
    if (m_target == nullptr || m_target->GetVertexBuffer().IsEmpty())
        return;
    VertexBufferHandle& buffer = *m_target->GetVertexBuffer();
    // Buffer and skin data may differ in length, so the shorter one limits both the lock and the
    // loop.
    const std::uint32_t count
        = static_cast<std::uint32_t>(std::min<std::size_t>(buffer->GetVertexCount(), m_vertices.size()));
    if (count == 0)
        return;
    auto* out = static_cast<Vertex*>(buffer.Lock(0, count));
    for (std::uint32_t v = 0; v < count; ++v) {
        const SkinVertex& skin = m_vertices[v];
        Vector3 position;
        Vector3 normal;
        for (std::uint16_t i = 0; i < skin.influence_count && i < MAX_BONE_INFLUENCES; ++i) {
            const BoneInfluence& influence = skin.influences[i];
            // The loader refuses out-of-range bones; a hand-built controller must not read past.
            if (influence.bone >= m_bones.size())
                continue;
            const Bone& bone = m_bones[influence.bone];
            Vector3 p;
            Vector3 n;
            // Each influence stores the vertex in its own bone's space, so the results can be
            // summed directly: weights 0.75 and 0.25 on x = 2 and x = 6 give 3. Weights are not
            // rescaled and should add up to 1.
            TransformPoint(p, influence.position, bone.matrix);
            TransformPoint(n, influence.normal, bone.rotation_matrix);
            position = position + influence.weight * p;
            normal = normal + influence.weight * n;
        }
        // Only position and normal are written; the vertex's other fields are left alone.
        out[v].x = position.x;
        out[v].y = position.y;
        out[v].z = position.z;
        out[v].nx = normal.x;
        out[v].ny = normal.y;
        out[v].nz = normal.z;
    }
    buffer.Unlock();
}

// The copy gets its own bones, keys and skin vertices before being bound to the new owner.
MeshController* SkinnedMeshController::Clone(RenderObject* owner) const
{
    auto* clone = new SkinnedMeshController(*this);
    clone->BindClone(owner);
    return clone;
}
