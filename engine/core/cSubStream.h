#pragma once

#include "engine/core/cStream.h"

#include <cstdint>

// A read-only window of `size` bytes starting `offset` bytes into a parent stream (a pack
// entry in its pack, a chunk in a sound file). The parent is not owned and must outlive the
// window. Every read asks the parent for the bytes at their place (ReadAt), so several windows
// may share one parent; over a file stream they may even be read from different threads at
// once, each keeping its own position. The parent's own position is not kept.
class cSubStream final : public cStream
{
public:
    cSubStream(cStream* parent, std::uint32_t offset, std::uint32_t size);

    bool IsEnd() override { return m_position == m_size; }
    std::uint32_t GetSize() override { return m_size; }
    bool SetSize(std::uint32_t) override { return false; }
    std::uint32_t Read(void* buffer, std::uint32_t bytes) override;
    std::uint32_t ReadAt(std::uint32_t position, void* buffer, std::uint32_t bytes) override;
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    // The result is clamped to [0, size] of the window.
    std::uint32_t Seek(std::int32_t offset, std::int32_t origin) override;

private:
    cStream* m_parent { nullptr };
    std::uint32_t m_offset { 0 };
    std::uint32_t m_position { 0 };
    std::uint32_t m_size { 0 };
};
