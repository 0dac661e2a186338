/*
 * Keeps a ring of PCM bytes and mixes it into the device's stereo output. Callers fill the ring
 * through Lock and Unlock and start it with Play; MixInto then adds its samples to a shared 32-bit
 * mix and moves the cursor. Control methods and mixing share the cursor, play state and gain under
 * the device's m_lock. The cursor is a whole frame plus a 32-bit fraction, so a ring at another
 * rate is resampled by the size of its step.
 */
#include "platform/SoundBuffer.h"

#include "platform/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// 22050 Hz gives 0x80000000, half a source frame per output frame. The rate is widened before the
// shift, which would otherwise push it out of 32 bits.
std::uint64_t StepOf(const WaveFormat& format)
{
    return (static_cast<std::uint64_t>(format.samplesPerSec) << 32) / SOUND_OUTPUT_RATE;
}

WaveFormat OutputFormat()
{
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = 2;
    format.samplesPerSec = SOUND_OUTPUT_RATE;
    format.blockAlign = 4;
    format.avgBytesPerSec = SOUND_OUTPUT_RATE * 4;
    format.bitsPerSample = 16;
    return format;
}

} // namespace

// The block size must match exactly, so an accepted format never has a blockAlign of 0, by which
// cursor and frame count are divided.
bool IsPlayableFormat(const WaveFormat& format)
{
    return format.formatTag == WAVE_FORMAT_PCM && (format.channels == 1 || format.channels == 2)
        && (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSec >= 1000
        && format.samplesPerSec <= 192000 && format.blockAlign == format.channels * format.bitsPerSample / 8;
}

// A volume of -2000 gives 0.1. Values above the maximum are capped, so the gain never exceeds 1,
// which the 32-bit product in MixNative relies on.
float SoundVolumeToGain(std::int32_t volume)
{
    if (volume <= SOUND_VOLUME_MIN) {
        return 0.0f;
    }
    return static_cast<float>(std::pow(10.0, std::min(volume, SOUND_VOLUME_MAX) / 2000.0));
}

SoundBuffer::SoundBuffer(SoundDevice* device, const SoundBufferDesc& desc)
    : m_device(device)
    , m_primary((desc.flags & SOUND_BUFFER_PRIMARY) != 0)
    , m_flags(desc.flags)
    , m_format(desc.format != nullptr ? *desc.format : OutputFormat())
{
    m_step = StepOf(m_format);
    // A primary buffer gets neither block, whatever bufferBytes says, so its size is 0.
    if (!m_primary) {
        // Both blocks are made once, here: nothing on the refill path allocates. The staging
        // copy is left uninitialised, so its pages take memory only where a lock copies into
        // them.
        m_ring.assign(desc.bufferBytes, 0);
        m_staging.reset(new std::uint8_t[desc.bufferBytes]);
    }
}

SoundResult SoundBuffer::Play(std::uint32_t, std::uint32_t, std::uint32_t flags)
{
    std::lock_guard lock(m_device->m_lock);
    // A ring handed out by a lock is being written in place: the mixer starts on it at the
    // unlock (a paused channel may be resumed while the mixer's thread refills it).
    m_start_at_unlock = m_locked && m_locked_ring;
    m_playing = !m_start_at_unlock;
    m_looping = (flags & SOUND_PLAY_LOOPING) != 0;
    return SOUND_OK;
}

SoundResult SoundBuffer::Stop()
{
    std::lock_guard lock(m_device->m_lock);
    m_playing = false;
    // Cancels a Play still waiting for Unlock, which would otherwise start the buffer after this
    // Stop.
    m_start_at_unlock = false;
    return SOUND_OK;
}

SoundResult SoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) const
{
    std::lock_guard lock(m_device->m_lock);
    // The device takes what it mixes at the moment it mixes it, so everything from the play
    // cursor on may be written.
    const std::uint32_t position = m_primary ? 0 : m_frame * m_format.blockAlign;
    if (play != nullptr) {
        *play = position;
    }
    if (write != nullptr) {
        *write = position;
    }
    return SOUND_OK;
}

SoundResult SoundBuffer::SetCurrentPosition(std::uint32_t position)
{
    std::lock_guard lock(m_device->m_lock);
    if (m_primary) {
        return SOUND_ERR_INVALID_CALL;
    }
    if (position >= m_ring.size()) {
        return SOUND_ERR_INVALID_PARAM;
    }
    // Rounds down to a whole frame: with 4-byte frames, position 7 becomes frame 1 and reads back
    // as 4.
    m_frame = position / m_format.blockAlign;
    m_fraction = 0;
    return SOUND_OK;
}

SoundResult SoundBuffer::GetStatus(std::uint32_t* status) const
{
    if (status == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    std::lock_guard lock(m_device->m_lock);
    const bool playing = m_playing || m_start_at_unlock;
    *status = (playing ? SOUND_STATUS_PLAYING : 0u) | (playing && m_looping ? SOUND_STATUS_LOOPING : 0u);
    return SOUND_OK;
}

SoundResult SoundBuffer::SetVolume(std::int32_t volume)
{
    if (volume < SOUND_VOLUME_MIN || volume > SOUND_VOLUME_MAX) {
        return SOUND_ERR_INVALID_PARAM;
    }
    const float gain = SoundVolumeToGain(volume);
    std::lock_guard lock(m_device->m_lock);
    m_volume = volume;
    m_gain = gain;
    // The primary buffer's volume is the master gain, which MixInto multiplies with a buffer's
    // own.
    if (m_primary) {
        m_device->m_master_gain = gain;
    }
    return SOUND_OK;
}

SoundResult SoundBuffer::GetVolume(std::int32_t* volume) const
{
    if (volume == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    std::lock_guard lock(m_device->m_lock);
    *volume = m_volume;
    return SOUND_OK;
}

SoundResult SoundBuffer::SetFormat(const WaveFormat* format)
{
    if (format == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    if (!IsPlayableFormat(*format)) {
        return SOUND_ERR_BAD_FORMAT;
    }
    std::lock_guard lock(m_device->m_lock);
    if (m_primary) {
        return SOUND_ERR_INVALID_CALL;
    }
    // The cursor keeps its byte offset, not its frame number: frame 100 of 16-bit stereo is byte
    // 400, which is frame 400 in 8-bit mono. It must be computed before m_format is replaced.
    const std::uint32_t position = m_frame * m_format.blockAlign;
    m_format = *format;
    m_step = StepOf(m_format);
    m_frame = position / m_format.blockAlign;
    m_fraction = 0;
    return SOUND_OK;
}

SoundResult SoundBuffer::GetFormat(WaveFormat* format) const
{
    if (format == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    std::lock_guard lock(m_device->m_lock);
    *format = m_format;
    return SOUND_OK;
}

SoundResult SoundBuffer::GetCaps(SoundBufferCaps* caps) const
{
    if (caps == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    caps->flags = m_flags;
    caps->bufferBytes = static_cast<std::uint32_t>(m_ring.size());
    return SOUND_OK;
}

SoundResult SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
    void** second, std::uint32_t* secondBytes, std::uint32_t)
{
    const auto size = static_cast<std::uint32_t>(m_ring.size());
    if (m_primary) {
        return SOUND_ERR_INVALID_CALL;
    }
    if (first == nullptr || firstBytes == nullptr || bytes == 0 || bytes > size || offset >= size) {
        return SOUND_ERR_INVALID_PARAM;
    }
    // Splits at the wrap: in a 1000-byte ring, 300 bytes from offset 900 give a head of 100 and a
    // tail of 200.
    const std::uint32_t head = std::min(bytes, size - offset);
    const std::uint32_t tail = bytes - head;
    if (tail != 0 && (second == nullptr || secondBytes == nullptr)) {
        return SOUND_ERR_INVALID_PARAM;
    }
    std::lock_guard lock(m_device->m_lock);
    // A stopped buffer is not mixed, so its ring is written in place: a channel's first fill
    // of the whole ring comes before it plays.
    m_locked_ring = !m_playing;
    std::uint8_t* const target = m_locked_ring ? m_ring.data() : m_staging.get();
    if (!m_locked_ring) {
        // Staging starts with the ring's current bytes, so those the caller leaves alone go back
        // unchanged at Unlock.
        std::memcpy(target + offset, m_ring.data() + offset, head);
        std::memcpy(target, m_ring.data(), tail);
    }
    *first = target + offset;
    *firstBytes = head;
    if (second != nullptr) {
        *second = tail != 0 ? target : nullptr;
    }
    if (secondBytes != nullptr) {
        *secondBytes = tail;
    }
    m_locked = true;
    return SOUND_OK;
}

SoundResult SoundBuffer::Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes)
{
    std::lock_guard lock(m_device->m_lock);
    // The choice made at Lock picks the block, not m_playing, because Play or Stop may have come
    // in between.
    std::uint8_t* const begin = m_locked_ring ? m_ring.data() : m_staging.get();
    std::uint8_t* const end = begin + m_ring.size();
    // An empty region passes whatever its pointer, so a null second region is accepted.
    auto inside = [&](void* region, std::uint32_t bytes) {
        auto* at = static_cast<std::uint8_t*>(region);
        return bytes == 0 || (at >= begin && at <= end && bytes <= static_cast<std::size_t>(end - at));
    };
    if (!inside(first, firstBytes) || !inside(second, secondBytes)) {
        return SOUND_ERR_INVALID_PARAM;
    }
    if (!m_locked) {
        return SOUND_ERR_INVALID_CALL;
    }
    // The caller wrote straight into the ring, so there is nothing to copy; a Play that came
    // meanwhile takes effect now.
    if (m_locked_ring) {
        m_locked = false;
        m_playing = m_playing || m_start_at_unlock;
        m_start_at_unlock = false;
        return SOUND_OK;
    }
    if (firstBytes != 0) {
        // Staging and ring share one layout, so an offset in one serves the other. Only the byte
        // count passed here is copied, which may be less than was locked.
        const auto offset = static_cast<std::uint8_t*>(first) - begin;
        std::memcpy(m_ring.data() + offset, first, firstBytes);
    }
    if (secondBytes != 0) {
        const auto offset = static_cast<std::uint8_t*>(second) - begin;
        std::memcpy(m_ring.data() + offset, second, secondBytes);
    }
    m_locked = false;
    return SOUND_OK;
}

void SoundBuffer::Release()
{
    // Forget must come first, while the pointer still refers to a live buffer.
    m_device->Forget(this);
    delete this;
}

// The gain becomes a factor in 1/65536 steps: 0.5 is 32768 and turns a sample of 1000 into 500. At
// gain 1 even -32768 * 65536 still fits in 32 bits.
void SoundBuffer::MixNative(std::int32_t* mix, std::uint32_t frames, float gain, std::uint32_t count)
{
    // The output's own format: whole runs up to the end of the ring, sample for sample.
    const auto scale = static_cast<std::int32_t>(gain * 65536.0f);
    // With 1000 frames and the cursor at 900, a looping buffer serves 300 frames as runs of 100
    // and 200.
    while (frames > 0) {
        const std::uint32_t run = std::min(frames, count - m_frame);
        // A silent buffer skips the samples but still moves its cursor, so it stays in time.
        if (scale > 0) {
            const std::uint8_t* at = m_ring.data() + std::size_t(m_frame) * 4;
            for (std::uint32_t i = 0; i < run * 2; ++i) {
                std::int16_t sample;
                std::memcpy(&sample, at + 2 * i, 2);
                mix[i] += (sample * scale) >> 16;
            }
        }
        mix += std::size_t(run) * 2;
        frames -= run;
        m_frame += run;
        if (m_frame >= count) {
            m_frame = 0;
            if (!m_looping) {
                m_playing = false;
                return;
            }
        }
    }
}

std::uint32_t SoundBuffer::FrameCount() const
{
    return static_cast<std::uint32_t>(m_ring.size() / m_format.blockAlign);
}

// Gives 16-bit range for either width; mono returns the same sample for both channels. 8-bit
// samples are unsigned around 128, so 0 gives -32768 and 255 gives 32512.
std::int32_t SoundBuffer::SampleAt(std::uint32_t frame, unsigned channel) const
{
    const unsigned width = m_format.bitsPerSample / 8;
    const std::uint8_t* at
        = m_ring.data() + std::size_t(frame) * m_format.blockAlign + (m_format.channels == 2 ? channel * width : 0);
    if (width == 2) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
    }
    return (static_cast<std::int32_t>(at[0]) - 128) * 256;
}

// Takes no lock itself: the caller already holds m_lock, and a std::mutex must not be locked twice
// by one thread.
void SoundBuffer::MixInto(std::int32_t* mix, std::uint32_t frames)
{
    const std::uint32_t count = FrameCount();
    // True for a ring shorter than one frame too; the modulo below would divide by zero.
    if (count == 0) {
        m_playing = false;
        return;
    }
    const float gain = m_gain * m_device->m_master_gain;
    // The fraction must be 0 as well, since MixNative reads whole frames and leaves m_fraction
    // alone.
    if (m_step == (1ull << 32) && m_fraction == 0 && m_format.channels == 2 && m_format.bitsPerSample == 16) {
        MixNative(mix, frames, gain, count);
        return;
    }
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (gain > 0.0f) {
            std::uint32_t next = m_frame + 1;
            // The last frame blends into the first when looping, otherwise into itself, so nothing
            // past the end is read.
            if (next >= count) {
                next = m_looping ? 0 : m_frame;
            }
            // The top 16 bits of the fraction: halfway from 0 to 1000 the weight is 32768 and the
            // result 500. It is 64-bit because a sample difference times the weight can exceed 32
            // bits.
            const std::int64_t weight = m_fraction >> 16;
            for (unsigned channel = 0; channel < 2; ++channel) {
                const std::int32_t a = SampleAt(m_frame, channel);
                const std::int32_t sample
                    = weight == 0 ? a : a + static_cast<std::int32_t>(((SampleAt(next, channel) - a) * weight) >> 16);
                mix[2 * i + channel] += static_cast<std::int32_t>(static_cast<float>(sample) * gain);
            }
        }
        // The low 32 bits stay as the fraction and the carry moves the frame: at 22050 Hz the
        // cursor advances on every second output frame.
        const std::uint64_t position = std::uint64_t(m_fraction) + m_step;
        m_fraction = static_cast<std::uint32_t>(position);
        m_frame += static_cast<std::uint32_t>(position >> 32);
        if (m_frame >= count) {
            if (!m_looping) {
                m_playing = false;
                m_frame = 0;
                m_fraction = 0;
                return;
            }
            // Modulo keeps the overshoot: at 192000 Hz a step is about 4.35 frames, so from frame
            // 99 of 100 the cursor reaches 103 and wraps to 3.
            m_frame %= count;
        }
    }
}

} // namespace platform
