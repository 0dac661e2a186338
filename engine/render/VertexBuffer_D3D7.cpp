/*
 * Keeps the vertex count apart from the number of vertices present in memory. Reserve and Resize
 * set capacity and count without adding storage; locks and reads go through Fill, which extends it
 * on demand. The filled mark never exceeds the count.
 */
#include "engine/render/VertexBuffer_D3D7.h"

#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/Vertex.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kVertexSize = sizeof(Vertex);
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

void PaintMagenta(std::vector<std::uint8_t>& storage, std::uint32_t first, std::uint32_t end)
{
    // Only the colour at byte 24 of a vertex is written: vertex 2 gets it at bytes 96 to 99.
    for (std::uint32_t i = first; i < end; ++i)
        std::memcpy(&storage[static_cast<std::size_t>(i) * kVertexSize + offsetof(Vertex, diffuse)], &kMagenta,
            sizeof(kMagenta));
}

} // namespace

VertexBuffer_D3D7::VertexBuffer_D3D7(std::uint32_t dynamic)
    : VertexBuffer(dynamic)
{
    m_vertex_size = kVertexSize;
}

VertexBuffer_D3D7::~VertexBuffer_D3D7()
{
    // Clears the shared pointer only if it still names this buffer, so another one made current
    // stays so.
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
    // Shrinking the capacity below the count drops the vertices beyond it.
    if (m_filled > m_vertex_count) {
        m_filled = m_vertex_count;
        m_storage.resize(static_cast<std::size_t>(m_filled) * kVertexSize);
    }
}

void VertexBuffer_D3D7::Resize(std::uint32_t count)
{
    if (m_capacity < count)
        Reserve(count);
    MarkChanged();
    m_vertex_count = count;
    // Vertices not yet filled in come out zero and magenta when they are.
    m_filled = std::min(m_filled, count);
    m_storage.resize(static_cast<std::size_t>(m_filled) * kVertexSize);
    // Positions, normals and texture coordinates of the kept vertices survive; only their colour
    // is reset.
    PaintMagenta(m_storage, 0, m_filled);
}

void VertexBuffer_D3D7::Fill(std::uint32_t end) const
{
    end = std::min(end, m_vertex_count);
    if (end <= m_filled)
        return;
    // Going from 10 to 15 vertices grows storage from 360 to 540 bytes and paints only vertices 10
    // to 14.
    m_storage.resize(static_cast<std::size_t>(end) * kVertexSize, 0);
    PaintMagenta(m_storage, m_filled, end);
    m_filled = end;
}

const std::uint8_t* VertexBuffer_D3D7::GetVertices(std::uint32_t end) const
{
    Fill(end);
    return m_storage.data();
}

void* VertexBuffer_D3D7::LockVertices(std::uint32_t first, std::uint32_t count)
{
    // The sum is taken in 64 bits so it cannot wrap before the clamp: 5 + 0xFFFFFFFF would become
    // 4 in 32 bits.
    Fill(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(first) + count, m_vertex_count)));
    return m_storage.data() + static_cast<std::size_t>(first) * kVertexSize;
}

const void* VertexBuffer_D3D7::ReadVertices(std::uint32_t first, std::uint32_t count) const
{
    Fill(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(first) + count, m_vertex_count)));
    return m_storage.data() + static_cast<std::size_t>(first) * kVertexSize;
}

void VertexBuffer_D3D7::MakeCurrent()
{
    m_current_vertex_buffer = this;
}
