#pragma once

#include "engine/core/UnclearedAllocator.h"
#include "engine/core/cStream.h"

#include <cstdint>
#include <vector>

// A stream over a block of memory it owns. The block is exactly GetSize() bytes; bytes it
// gains by SetSize are zero. Callers may fill or read the block directly through GetData(),
// after SetSize has made room.
class cMemoryStream final : public cStream
{
public:
    cMemoryStream() = default;
    // The whole content of the source, at position 0; the source is left at its end.
    explicit cMemoryStream(cStream& source);
    // Made from another memory stream the same way, not as a member-wise copy that would
    // keep the other's position.
    explicit cMemoryStream(cMemoryStream& source)
        : cMemoryStream(static_cast<cStream&>(source))
    {}
    cMemoryStream(const cMemoryStream&) = delete;
    cMemoryStream& operator=(const cMemoryStream&) = delete;
    // The moved-from stream is left empty.
    cMemoryStream(cMemoryStream&& other) noexcept;
    cMemoryStream& operator=(cMemoryStream&& other) noexcept;

    // Replaces the content with the whole of the source; this stream ends at position 0.
    void Load(cStream& source);

    bool IsEnd() override { return m_position == GetSize(); }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_data.size()); }
    bool SetSize(std::uint32_t size) override;
    // The same, but the bytes it gains are left unset: for a caller that fills them at once
    // through GetData() and then cuts the block to what it filled.
    void SetSizeForOverwrite(std::uint32_t size);
    std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
    // A write in the middle overwrites; one that passes the end grows the block to the new end.
    std::uint32_t Write(const void* buffer, std::uint32_t bytes) override;
    // The result is clamped to [0, size].
    std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;
    // Reads straight into the block at the position; the block grows only by what lands
    // past its end.
    void CopyFrom(cStream& source, std::uint32_t bytes) override;

    std::uint8_t* GetData() { return m_data.data(); }
    const std::uint8_t* GetData() const { return m_data.data(); }

private:
    std::vector<std::uint8_t, UnclearedAllocator<std::uint8_t>> m_data;
    std::uint32_t m_position { 0 };
};
