#pragma once

#include "engine/sound/cSoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <memory>

// Ogg Vorbis through vorbisfile, read through callbacks over the source stream. Positions are
// sample frames. Every read seeks the decoder to its cursor, so a second reader of the same
// decoder waits until the first has finished.
class cOggDecoder final : public cSoundDecoder
{
public:
    // Null for anything vorbisfile does not open, or with more than two channels; the stream
    // is then left where it was.
    static cSoundDecoder* Probe(std::unique_ptr<cStream>& stream);

    ~cOggDecoder() override;

    bool IsBusy() const override { return m_busy.load(std::memory_order_acquire); }
    float GetLength() override;
    float GetPosition() override;
    std::uint32_t GetByteLength() override;
    const platform::WaveFormat* GetFormat() const override { return &m_format; }
    void StartCursor(sSoundCursor& cursor) override;
    void SeekSource(std::uint32_t position) override;
    std::uint32_t Read(sSoundCursor& cursor, void* buffer, std::uint32_t bytes) override;

private:
    cOggDecoder() = default;

    std::unique_ptr<cStream> m_source;
    OggVorbis_File m_file {};
    bool m_open { false };
    std::atomic<bool> m_busy { false };
    platform::WaveFormat m_format;
};
