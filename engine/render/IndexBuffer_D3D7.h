#pragma once

#include "engine/render/DeviceObject.h"
#include "engine/render/IndexBuffer.h"

#include <cstdint>
#include <vector>

// Indices in system memory, always 16 bits wide whatever the format asked for: the device
// draws 16-bit indices, and 32-bit sources are narrowed when written.
class IndexBuffer_D3D7 final : public IndexBuffer, public DeviceObject
{
public:
    IndexBuffer_D3D7(std::uint32_t dynamic, std::uint32_t format);
    ~IndexBuffer_D3D7() override;

    void Reserve(std::uint32_t capacity) override;
    void Resize(std::uint32_t count) override;
    void* Lock(std::uint32_t first, std::uint32_t& count) override;
    void Unlock() override {}
    void MakeCurrent() override;

    const std::uint16_t* GetData() const { return reinterpret_cast<const std::uint16_t*>(m_storage.data()); }

private:
    std::vector<std::uint8_t> m_storage;
};
