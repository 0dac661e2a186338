#pragma once

#include "engine/render/DeviceObject.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>
#include <vector>

// Vertices in system memory; the draw hands the device a pointer into them. Memory is filled
// only as far as vertices are locked, read or drawn: the ones beyond read as a resize leaves
// them, so a large buffer of which little is written (a text model) keeps little.
class VertexBuffer_D3D7 final : public VertexBuffer, public DeviceObject
{
public:
    explicit VertexBuffer_D3D7(std::uint32_t dynamic);
    ~VertexBuffer_D3D7() override;

    std::uint32_t GetFormat() const override;
    void Reserve(std::uint32_t capacity) override;
    // Every vertex, old ones included, comes out opaque magenta, so geometry whose colours
    // were never written stands out.
    void Resize(std::uint32_t count) override;
    void Unlock() override {}
    void MakeCurrent() override;

    const std::uint8_t* GetData() const { return GetVertices(m_vertex_count); }
    // The same address, with vertices up to `end` (not past the count) filled in.
    const std::uint8_t* GetVertices(std::uint32_t end) const;

private:
    void* LockVertices(std::uint32_t first, std::uint32_t count) override;
    const void* ReadVertices(std::uint32_t first, std::uint32_t count) const override;

    void Fill(std::uint32_t end) const;

    // Holds the first m_filled vertices. Filling more in may move it: an address from a lock,
    // a read or GetData holds until the next of them.
    mutable std::vector<std::uint8_t> m_storage;
    mutable std::uint32_t m_filled { 0 };
};
