#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/render/BoneKey.h"
#include "engine/render/MeshController.h"

#include <cstdint>
#include <string>
#include <vector>

struct BoneInfluence {
    std::uint16_t bone { 0 };
    float weight { 0.0f };
    Vector3 position; // in the bone's space
    Vector3 normal;   // in the bone's space
};

constexpr std::uint16_t MAX_BONE_INFLUENCES = 4;

struct SkinVertex {
    std::uint16_t influence_count { 0 };
    BoneInfluence influences[MAX_BONE_INFLUENCES];
};

struct Bone {
    // 0: the bone's box counts in the model's animated box.
    std::uint8_t bounds_flag { 0 };
    std::string name;
    // Local corners from the file; world corners after each update.
    BoundingBox box;
    std::uint16_t value0 { 0 };
    std::uint16_t value1 { 0 };
    Quaternion rotation;
    Vector3 position;
    Vector3 scale { 1.0f, 1.0f, 1.0f };
    Matrix4 rotation_matrix;
    Matrix4 matrix;
};

// Bones posed from keys, vertices skinned on the processor. It writes into the target's vertex
// buffer, which is the mesh's shared one: every object of one skinned mesh draws the pose of
// whichever of them applied last.
class SkinnedMeshController final : public MeshController
{
public:
    SkinnedMeshController() = default;

    void Update() override;
    void Apply() override;
    MeshController* Clone(RenderObject* owner) const override;

    // Keys of bone b in stored frame f at number f x B + b.
    void ResizeKeys(std::size_t keyCount) { m_keys.assign(keyCount, BoneKey {}); }
    BoneKey* GetKeyData() { return m_keys.data(); }
    const std::vector<BoneKey>& GetKeys() const { return m_keys; }
    // Zeroed records: no influences.
    void ResizeSkinVertices(std::size_t count) { m_vertices.assign(count, SkinVertex {}); }
    SkinVertex& GetSkinVertex(std::size_t i) { return m_vertices[i]; }
    std::size_t GetSkinVertexCount() const { return m_vertices.size(); }
    void SetBones(std::vector<Bone> bones) { m_bones = std::move(bones); }
    std::vector<Bone>& GetBones() { return m_bones; }
    const std::vector<Bone>& GetBones() const { return m_bones; }
    const BoundingBox& GetBox() const { return m_box; }

private:
    SkinnedMeshController(const SkinnedMeshController&) = default;

    std::vector<SkinVertex> m_vertices;
    std::vector<Bone> m_bones;
    std::vector<BoneKey> m_keys;
    BoundingBox m_box;
};
