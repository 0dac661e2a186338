#pragma once

#include <cstdint>

class VertexBuffer
{
public:
    explicit VertexBuffer(std::uint32_t dynamic)
        : m_dynamic(dynamic)
    {}
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    virtual std::uint32_t GetFormat() const = 0;
    virtual ~VertexBuffer() = default;
    virtual void Reserve(std::uint32_t capacity) { m_capacity = capacity; }
    virtual void Resize(std::uint32_t count) { m_vertex_count = count; }
    // The address of vertex `first`; no range check, callers stay within the vertex count.
    virtual void* Lock(std::uint32_t first, std::uint32_t count) = 0;
    virtual void Unlock() = 0;
    // Makes this the buffer the next draw reads.
    virtual void MakeCurrent() = 0;

    std::uint32_t IsDynamic() const { return m_dynamic; }
    std::uint32_t GetVertexSize() const { return m_vertex_size; }
    std::uint32_t GetVertexCount() const { return m_vertex_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }

protected:
    std::uint32_t m_dynamic { 0 };
    std::uint32_t m_vertex_size { 0 };
    std::uint32_t m_vertex_count { 0 };
    std::uint32_t m_capacity { 0 };
};
