/*
 * Keeps the format, capacity and count of an index buffer, while a derived class supplies the
 * storage behind Lock. The count never exceeds the capacity: Reserve cuts the count down and
 * Resize raises the capacity first. Overrides of both should call the base version to keep this
 * rule.
 */
#pragma once

#include "engine/render/Vertex.h"

#include <cstdint>

class IndexBuffer
{
public:
    // The buffer starts with no capacity and no indices. Any format other than INDEX_FORMAT_32
    // gets 2-byte elements.
    IndexBuffer(std::uint32_t dynamic, std::uint32_t format)
        : m_dynamic(dynamic)
        , m_format(format)
        , m_element_size(format == INDEX_FORMAT_32 ? 4 : 2)
    {}
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    virtual ~IndexBuffer() = default;
    // The count shrinks with the capacity.
    virtual void Reserve(std::uint32_t capacity)
    {
        m_capacity = capacity;
        if (m_index_count > capacity)
            m_index_count = capacity;
    }
    virtual void Resize(std::uint32_t count)
    {
        // Reserve is virtual, so a derived class makes room before the count grows.
        if (m_capacity < count)
            Reserve(count);
        m_index_count = count;
    }
    // Null when `first` is not below the index count; otherwise `count` is clamped to what
    // remains (0 asks for all of it).
    virtual void* Lock(std::uint32_t first, std::uint32_t& count) = 0;
    virtual void Unlock() = 0;
    virtual void MakeCurrent() = 0;

    std::uint32_t IsDynamic() const { return m_dynamic; }
    std::uint32_t GetFormat() const { return m_format; }
    std::uint32_t GetElementSize() const { return m_element_size; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetIndexCount() const { return m_index_count; }

protected:
    std::uint32_t m_dynamic { 0 };
    std::uint32_t m_format { INDEX_FORMAT_16 };
    std::uint32_t m_element_size { 2 };
    std::uint32_t m_capacity { 0 };
    std::uint32_t m_index_count { 0 };
};
