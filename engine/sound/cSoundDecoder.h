#pragma once

#include "platform/SoundBuffer.h"

#include <cstdint>
#include <memory>

class cStream;

// One reader's place in a decoder: every channel has its own, so one decoder serves several
// channels, and each read seeks to the cursor first. Only the decoder that set the position
// knows what it counts (bytes of WAV data, sample frames of Ogg).
struct sSoundCursor {
    bool end { false };  // no more data and not looping
    bool loop { false }; // a read that reaches the end goes on from the start
    std::uint64_t position { 0 };
};

// A sound's PCM source over the bytes of its resource. Decoders own their source stream.
// Reads come from the mixer's thread and from the main thread's first fill of a channel, both
// under the mixer's lock.
class cSoundDecoder
{
public:
    // True while a read is in progress.
    virtual bool IsBusy() const { return false; }
    // Seconds.
    virtual float GetLength() = 0;
    virtual float GetPosition() = 0;
    // Bytes of decoded PCM; a channel that does not loop stops when it has played this many.
    virtual std::uint32_t GetByteLength() = 0;
    virtual const platform::WaveFormat* GetFormat() const = 0;
    virtual ~cSoundDecoder() = default;
    // Clears the end flag and puts the cursor at the start of the sound; the loop flag stays.
    virtual void StartCursor(sSoundCursor& cursor) = 0;
    virtual void SeekSource(std::uint32_t position) = 0;
    // Fills up to `bytes` from the cursor's position and returns the count filled. A looping
    // cursor goes on from the start within the same read; a source that gives nothing right
    // after such a restart ends the read, so an empty sound never spins.
    virtual std::uint32_t Read(sSoundCursor& cursor, void* buffer, std::uint32_t bytes) = 0;
};

// A probe looks at the stream from its current position and returns a decoder that has taken
// the stream, or null and leaves the stream alone.
using SoundDecoderProbe = cSoundDecoder* (*)(std::unique_ptr<cStream>& stream);

// The process-wide probes, tried in the order they were added; adding one twice keeps one.
void AddSoundDecoderProbe(SoundDecoderProbe probe);

// Tries every probe, putting the stream back where it was after each that fails. Null when
// none accepts it; the stream is freed then.
cSoundDecoder* ProbeSoundDecoder(std::unique_ptr<cStream> stream);
