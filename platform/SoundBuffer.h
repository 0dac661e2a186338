#pragma once

// A sound buffer shaped like the ones the mixer was designed against: a ring of PCM bytes
// that plays (looping or once) while the device consumes it, with a play cursor that moves in
// real time, a lock that hands out the two regions on either side of the wrap, and a volume in
// hundredths of a decibel. Buffers are made by a SoundDevice and live until Release.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class SoundDevice;

// PCM format record; `extraSize` counts the bytes of format-specific data that follow it in a
// file and is 0 for plain PCM.
struct WaveFormat {
    std::uint16_t formatTag { 0 };
    std::uint16_t channels { 0 };
    std::uint32_t samplesPerSec { 0 };
    std::uint32_t avgBytesPerSec { 0 };
    std::uint16_t blockAlign { 0 };
    std::uint16_t bitsPerSample { 0 };
    std::uint16_t extraSize { 0 };
};

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

enum SoundBufferFlags : std::uint32_t {
    SOUND_BUFFER_PRIMARY = 0x00000001,
    SOUND_BUFFER_CTRL_VOLUME = 0x00000080,
    SOUND_BUFFER_GLOBAL_FOCUS = 0x00008000,
    SOUND_BUFFER_POSITION2 = 0x00010000,
};

struct SoundBufferDesc {
    std::uint32_t flags { 0 };
    std::uint32_t bufferBytes { 0 }; // 0 for the primary buffer
    const WaveFormat* format { nullptr };
};

struct SoundBufferCaps {
    std::uint32_t flags { 0 };
    std::uint32_t bufferBytes { 0 };
};

// Play flag: wrap at the end of the ring instead of stopping there.
constexpr std::uint32_t SOUND_PLAY_LOOPING = 0x1;

enum SoundStatus : std::uint32_t {
    SOUND_STATUS_PLAYING = 0x1,
    SOUND_STATUS_LOOPING = 0x4,
};

// Volumes are attenuations in hundredths of a decibel; the minimum is silence.
constexpr std::int32_t SOUND_VOLUME_MIN = -10000;
constexpr std::int32_t SOUND_VOLUME_MAX = 0;

enum SoundResult : std::int32_t {
    SOUND_OK = 0,
    SOUND_ERR_INVALID_PARAM = -1,
    SOUND_ERR_INVALID_CALL = -2,
    SOUND_ERR_BAD_FORMAT = -3,
};

// Gain factor of an attenuation: 10^(mB / 2000), exactly 0 at SOUND_VOLUME_MIN.
float SoundVolumeToGain(std::int32_t volume);

// What a buffer can play: PCM of 1 or 2 channels, 8 or 16 bits, 1000 to 192000 samples per
// second, with the block size those make. Decoders refuse anything else.
bool IsPlayableFormat(const WaveFormat& format);

class SoundBuffer final
{
public:
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Starts from the current position. A looping buffer never stops by itself; one played
    // once stops at the end of the ring and goes back to 0.
    SoundResult Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags);
    // Keeps the position, so that Play resumes where the buffer was.
    SoundResult Stop();
    // Byte offsets: where the device reads now, and from where it is safe to write.
    SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) const;
    SoundResult SetCurrentPosition(std::uint32_t position);
    SoundResult GetStatus(std::uint32_t* status) const;
    SoundResult SetVolume(std::int32_t volume);
    SoundResult GetVolume(std::int32_t* volume) const;
    // Takes a playable format (IsPlayableFormat); the device converts while mixing. The ring
    // keeps its byte size.
    SoundResult SetFormat(const WaveFormat* format);
    SoundResult GetFormat(WaveFormat* format) const;
    SoundResult GetCaps(SoundBufferCaps* caps) const;

    // Hands out `bytes` from `offset`: the first region up to the end of the ring, the second
    // from its start when the range wraps (null and 0 otherwise). The regions are the buffer's
    // own staging copy while it plays, so the device never reads bytes while they are being
    // written, and Unlock puts them into the ring; a stopped buffer hands out the ring itself.
    SoundResult Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
        std::uint32_t* secondBytes, std::uint32_t flags);
    SoundResult Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes);

    // Stops the buffer and frees it; the pointer is invalid afterwards.
    void Release();

private:
    friend class SoundDevice;

    SoundBuffer(SoundDevice* device, const SoundBufferDesc& desc);
    ~SoundBuffer() = default;

    // Adds the next `frames` stereo frames of 44100 Hz output to `mix` and moves the cursor.
    // Runs on the device's thread with the device's lock held.
    void MixInto(std::int32_t* mix, std::uint32_t frames);
    void MixNative(std::int32_t* mix, std::uint32_t frames, float gain, std::uint32_t count);
    std::int32_t SampleAt(std::uint32_t frame, unsigned channel) const;
    std::uint32_t FrameCount() const;

    SoundDevice* m_device { nullptr };
    bool m_primary { false };
    std::uint32_t m_flags { 0 };
    std::vector<std::uint8_t> m_ring;
    std::unique_ptr<std::uint8_t[]> m_staging;
    WaveFormat m_format;
    std::uint32_t m_frame { 0 };         // play cursor in frames of m_format
    std::uint32_t m_fraction { 0 };      // the part of a frame below the cursor, in 1/2^32
    std::uint64_t m_step { 1ull << 32 }; // source frames per output frame, 32.32 fixed point
    bool m_playing { false };
    bool m_looping { false };
    std::int32_t m_volume { SOUND_VOLUME_MAX };
    float m_gain { 1.0f };
    bool m_locked { false };
    bool m_locked_ring { false };     // the lock handed out the ring itself
    bool m_start_at_unlock { false }; // Play came while the ring was handed out
};

} // namespace platform
