#pragma once

#include "engine/render/DeviceObject.h"
#include "engine/render/VertexBuffer.h"

#include <cstdint>
#include <vector>

// Vertices in system memory; the draw hands the device a pointer into them.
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

    const std::uint8_t* GetData() const { return m_storage.data(); }

private:
    void* LockVertices(std::uint32_t first, std::uint32_t count) override;
    const void* ReadVertices(std::uint32_t first) const override;

    std::vector<std::uint8_t> m_storage;
};
