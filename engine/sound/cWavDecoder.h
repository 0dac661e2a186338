#pragma once

#include "engine/core/cSubStream.h"
#include "engine/sound/cSoundDecoder.h"

#include <memory>

// RIFF WAVE files of 8- or 16-bit PCM, mono or stereo. The chunks are walked by their sizes,
// so any chunk may stand before or between "fmt " and "data", and exactly the bytes of the
// "data" chunk are played.
class cWavDecoder final : public cSoundDecoder
{
public:
    // Null for anything that is not a playable WAV file; the stream is then left where it was.
    static cSoundDecoder* Probe(std::unique_ptr<cStream>& stream);

    float GetLength() override;
    float GetPosition() override;
    std::uint32_t GetByteLength() override { return m_window ? m_window->GetSize() : 0; }
    const platform::WaveFormat* GetFormat() const override { return &m_format; }
    void StartCursor(sSoundCursor& cursor) override;
    void SeekSource(std::uint32_t position) override;
    std::uint32_t Read(sSoundCursor& cursor, void* buffer, std::uint32_t bytes) override;

private:
    cWavDecoder() = default;

    std::unique_ptr<cStream> m_source;
    // The samples of the "data" chunk, so that a position is a byte offset into them.
    std::unique_ptr<cSubStream> m_window;
    platform::WaveFormat m_format;
};
