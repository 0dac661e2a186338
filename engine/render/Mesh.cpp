/*
 * Builds a mesh either with buffers sized from the given counts or by handing itself to the loader
 * registry, where a loader fills it through its setters; the controllers are raw pointers, deleted
 * with the mesh.
 */
#include "engine/render/Mesh.h"

#include "engine/core/VectorUtils.h"
#include "engine/render/MeshController.h"
#include "engine/render/MeshLoaderRegistry.h"
#include "engine/render/Vertex.h"

Mesh::Mesh(const std::string& name, std::uint32_t vertexCount, std::uint32_t indexCount, std::uint32_t flags)
    : m_name(name)
    , m_flags(flags)
    , m_strip((flags & MESH_STRIP) != 0 ? 1u : 0u)
    , m_vertex_count(vertexCount)
    , m_index_count(indexCount)
{
    const std::uint32_t dynamic = (flags == 0 || (flags & MESH_DYNAMIC) != 0) ? 1u : 0u;
    m_vertex_buffer.Reset(new VertexBufferHandle(vertexCount, dynamic));
    (*m_vertex_buffer)->Resize(vertexCount);
    m_index_buffer.Reset(new IndexBufferHandle(indexCount, INDEX_FORMAT_AUTO, dynamic));
    (*m_index_buffer)->Resize(indexCount);
}

Mesh::Mesh(const std::string& name, cStream& stream)
    : m_name(name)
{
    MeshLoaderRegistry::Instance()->Load(*this, stream);
    // The model loader stores the flags word as the file has it, so the bit can be cleared only
    // after loading.
    m_flags &= ~MESH_READ_CLEARED;
}

Mesh::~Mesh()
{
    DeleteAll(m_controllers);
}

void Mesh::SetFrames(std::uint32_t frameCount, std::uint32_t baseFrame)
{
    m_frame_count = frameCount;
    m_base_frame = baseFrame;
}
