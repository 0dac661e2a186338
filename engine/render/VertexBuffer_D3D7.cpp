#include "engine/render/VertexBuffer_D3D7.h"

#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Vertex.h"

#include <cstring>

namespace {

constexpr std::uint32_t kVertexSize = sizeof(Vertex);
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

} // namespace

VertexBuffer_D3D7::VertexBuffer_D3D7(std::uint32_t dynamic)
    : VertexBuffer(dynamic)
{
    m_vertex_size = kVertexSize;
}

VertexBuffer_D3D7::~VertexBuffer_D3D7()
{
    if (m_current_vertex_buffer == this)
        m_current_vertex_buffer = nullptr;
}

std::uint32_t VertexBuffer_D3D7::GetFormat() const
{
    return VERTEX_FORMAT;
}

void VertexBuffer_D3D7::Reserve(std::uint32_t capacity)
{
    MarkChanged();
    m_capacity = capacity;
    if (capacity < m_vertex_count)
        m_vertex_count = capacity;
    m_storage.reserve(static_cast<std::size_t>(capacity) * kVertexSize);
    // Shrinking the capacity below the count drops the vertices beyond it.
    if (m_storage.size() > static_cast<std::size_t>(m_vertex_count) * kVertexSize)
        m_storage.resize(static_cast<std::size_t>(m_vertex_count) * kVertexSize);
}

void VertexBuffer_D3D7::Resize(std::uint32_t count)
{
    if (m_capacity < count)
        Reserve(count);
    MarkChanged();
    m_vertex_count = count;
    m_storage.resize(static_cast<std::size_t>(count) * kVertexSize, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(&m_storage[static_cast<std::size_t>(i) * kVertexSize + offsetof(Vertex, diffuse)], &kMagenta,
            sizeof(kMagenta));
}

void* VertexBuffer_D3D7::LockVertices(std::uint32_t first, std::uint32_t)
{
    return m_storage.data() + static_cast<std::size_t>(first) * kVertexSize;
}

const void* VertexBuffer_D3D7::ReadVertices(std::uint32_t first) const
{
    return m_storage.data() + static_cast<std::size_t>(first) * kVertexSize;
}

void VertexBuffer_D3D7::MakeCurrent()
{
    m_current_vertex_buffer = this;
}
