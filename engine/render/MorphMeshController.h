#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshController.h"

#include <cstdint>
#include <vector>

class VertexBuffer;

// 32 bytes; the file stores the same fields in the order u, v, normal, position.
struct MorphVertex {
    Vector3 position;
    Vector3 normal;
    float u { 0.0f };
    float v { 0.0f };
};

// One full vertex set per stored frame, blended into a private copy of the mesh's buffers.
// Most objects rest on one frame for long stretches, so the blend and the box are recomputed
// only when the frames or the blend differ from the last ones, the frame data was reached for
// writing, or (for the blend) someone else locked the buffer since.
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
    void ResizeMorphVertices(std::size_t count)
    {
        m_vertices.assign(count, MorphVertex {});
        m_blended = {};
    }
    MorphVertex& GetMorphVertex(std::size_t i)
    {
        m_blended = {};
        return m_vertices[i];
    }
    std::size_t GetMorphVertexCount() const { return m_vertices.size(); }
    void ResizeBoxes(std::size_t count)
    {
        m_boxes.assign(count, BoundingBox {});
        m_boxed = {};
    }
    BoundingBox& GetFrameBox(std::size_t i)
    {
        m_boxed = {};
        return m_boxes[i];
    }
    std::size_t GetFrameBoxCount() const { return m_boxes.size(); }
    const BoundingBox& GetBox() const { return m_box; }

private:
    // The frames and blend a result was computed for; `valid` false until there is one.
    struct Computed {
        bool valid { false };
        std::uint32_t frame { 0 };
        std::uint32_t next_frame { 0 };
        float blend { 0.0f };
        // The buffer written and its generation right after the write.
        const VertexBuffer* buffer { nullptr };
        std::uint64_t generation { 0 };
    };

    MorphMeshController(const MorphMeshController&) = default;
    bool IsComputedFor(const Computed& computed) const
    {
        return computed.valid && computed.frame == m_frame && computed.next_frame == m_next_frame
            && computed.blend == m_blend;
    }

    std::vector<MorphVertex> m_vertices;
    std::vector<BoundingBox> m_boxes;
    BoundingBox m_box;
    Computed m_boxed;
    Computed m_blended;
};
