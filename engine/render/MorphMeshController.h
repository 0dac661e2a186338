#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshController.h"

#include <vector>

// 32 bytes; the file stores the same fields in the order u, v, normal, position.
struct MorphVertex {
    Vector3 position;
    Vector3 normal;
    float u { 0.0f };
    float v { 0.0f };
};

// One full vertex set per stored frame, blended into a private copy of the mesh's buffers.
class MorphMeshController final : public MeshController
{
public:
    MorphMeshController() = default;

    void Update() override;
    void Apply() override;
    bool NeedsOwnVertexBuffer() const override { return true; }
    bool NeedsOwnIndexBuffer() const override { return true; }
    MeshController* Clone(RenderObject* owner) const override;

    // Vertex v of stored frame f at number f x V + v.
    void ResizeMorphVertices(std::size_t count) { m_vertices.assign(count, MorphVertex {}); }
    MorphVertex& GetMorphVertex(std::size_t i) { return m_vertices[i]; }
    std::size_t GetMorphVertexCount() const { return m_vertices.size(); }
    void ResizeBoxes(std::size_t count) { m_boxes.assign(count, BoundingBox {}); }
    BoundingBox& GetFrameBox(std::size_t i) { return m_boxes[i]; }
    std::size_t GetFrameBoxCount() const { return m_boxes.size(); }
    const BoundingBox& GetBox() const { return m_box; }

private:
    MorphMeshController(const MorphMeshController&) = default;

    std::vector<MorphVertex> m_vertices;
    std::vector<BoundingBox> m_boxes;
    BoundingBox m_box;
};
