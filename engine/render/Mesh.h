#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/IndexBufferHandle.h"
#include "engine/render/MeshFlags.h"
#include "engine/render/VertexBufferHandle.h"

#include <cstdint>
#include <string>
#include <vector>

class MeshController;
class cStream;

// Indexed geometry shared by every render object that shows it. The mesh's controllers are
// prototypes: render objects clone them and never run these.
class Mesh
{
public:
    // Buffers sized for the creator to lock and fill; flags 0 or with MESH_DYNAMIC give
    // buffers of the dynamic kind.
    Mesh(const std::string& name, std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t flags);
    // Read through the mesh-loader registry; a stream no loader accepts leaves an empty mesh
    // (no buffers, counts 0) that draws nothing.
    Mesh(const std::string& name, cStream& stream);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    virtual ~Mesh();

    BoundingBox& GetBoundingBox() { return m_box; }
    const BoundingBox& GetBoundingBox() const { return m_box; }
    void SetStrip(std::uint32_t strip) { m_strip = strip; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    void SetVertexCount(std::uint32_t count) { m_vertex_count = count; }
    void SetIndexCount(std::uint32_t count) { m_index_count = count; }
    void SetFrames(std::uint32_t frameCount, std::uint32_t baseFrame);
    // The mesh takes ownership; the previous buffer's holder is released.
    void SetIndexBuffer(IndexBufferHandle* buffer) { m_index_buffer.Reset(buffer); }
    // Shares an index buffer that other meshes draw from too.
    void SetIndexBuffer(const cSharedPtr<IndexBufferHandle>& buffer) { m_index_buffer = buffer; }
    void SetVertexBuffer(VertexBufferHandle* buffer) { m_vertex_buffer.Reset(buffer); }
    // Ownership passes to the mesh.
    void AddController(MeshController* controller) { m_controllers.push_back(controller); }

    const std::string& GetName() const { return m_name; }
    std::uint32_t GetFlags() const { return m_flags; }
    std::uint32_t GetStrip() const { return m_strip; }
    std::uint32_t GetVertexCount() const { return m_vertex_count; }
    std::uint32_t GetIndexCount() const { return m_index_count; }
    std::uint32_t GetFrameCount() const { return m_frame_count; }
    std::uint32_t GetBaseFrame() const { return m_base_frame; }
    const cSharedPtr<IndexBufferHandle>& GetIndexBuffer() const { return m_index_buffer; }
    const cSharedPtr<VertexBufferHandle>& GetVertexBuffer() const { return m_vertex_buffer; }
    const std::vector<MeshController*>& GetControllers() const { return m_controllers; }

private:
    std::string m_name;
    std::uint32_t m_flags { 0 };
    std::uint32_t m_strip { 0 };
    std::uint32_t m_vertex_count { 0 };
    std::uint32_t m_index_count { 0 };
    std::uint32_t m_frame_count { 0 };
    std::uint32_t m_base_frame { 0 };
    cSharedPtr<IndexBufferHandle> m_index_buffer;
    cSharedPtr<VertexBufferHandle> m_vertex_buffer;
    std::vector<MeshController*> m_controllers;
    BoundingBox m_box;
};
