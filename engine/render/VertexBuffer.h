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
    virtual void Reserve(std::uint32_t capacity)
    {
        m_capacity = capacity;
        MarkChanged();
    }
    virtual void Resize(std::uint32_t count)
    {
        m_vertex_count = count;
        MarkChanged();
    }
    // The address of vertex `first` to write through; no range check, callers stay within the
    // vertex count. Every lock counts as a change of the vertices.
    void* Lock(std::uint32_t first, std::uint32_t count)
    {
        MarkChanged();
        return LockVertices(first, count);
    }
    virtual void Unlock() = 0;
    // The same address to read through, which changes nothing; with `count`, only that many
    // vertices from `first` on are to be read.
    const void* Read(std::uint32_t first) const { return ReadVertices(first, m_vertex_count); }
    const void* Read(std::uint32_t first, std::uint32_t count) const { return ReadVertices(first, count); }
    // Rises with every lock, resize and reserve. A writer that finds the generation where its
    // own last write left it knows the vertices still hold what it wrote.
    std::uint64_t GetGeneration() const { return m_generation; }
    // Makes this the buffer the next draw reads.
    virtual void MakeCurrent() = 0;

    std::uint32_t IsDynamic() const { return m_dynamic; }
    std::uint32_t GetVertexSize() const { return m_vertex_size; }
    std::uint32_t GetVertexCount() const { return m_vertex_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }

protected:
    virtual void* LockVertices(std::uint32_t first, std::uint32_t count) = 0;
    virtual const void* ReadVertices(std::uint32_t first, std::uint32_t count) const = 0;
    void MarkChanged() { ++m_generation; }

    std::uint32_t m_dynamic { 0 };
    std::uint32_t m_vertex_size { 0 };
    std::uint32_t m_vertex_count { 0 };
    std::uint32_t m_capacity { 0 };
    std::uint64_t m_generation { 0 };
};
