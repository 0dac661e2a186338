/*
 * Plays a decoder's PCM through a looping ring buffer and decides when the sound is over. Play
 * rewinds, fills the ring and starts it; after that Stream has to be called regularly, moving the
 * fade and then calling FillBuffer, which replaces the bytes the play cursor has passed. Stream
 * stops a channel when its fade-out is done, FillBuffer when its data has been played, and Update
 * when its buffer is found stopped. The operations call one another, which works because the
 * device's lock is recursive.
 */
#include "engine/sound/cSoundChannel.h"

#include "engine/sound/cDirectSound.h"

#include <mutex>

using platform::SoundBuffer;

cSoundChannel::cSoundChannel(cDirectSound& device, const void* key, cSoundDecoder* decoder)
    : m_device(device)
    , m_decoder(decoder)
    , m_key(key)
{
    // The decoder must not be null. Without a buffer m_ring_size stays 0 and FillBuffer does
    // nothing.
    m_buffer = m_device.AcquireBuffer(m_decoder->GetFormat(), m_decoder->GetByteLength());
    if (m_buffer != nullptr) {
        platform::SoundBufferCaps caps;
        m_buffer->GetCaps(&caps);
        m_ring_size = caps.bufferBytes;
    }
}

cSoundChannel::~cSoundChannel()
{
    m_device.ReleaseBuffer(m_buffer);
}

std::int32_t cSoundChannel::VolumeToAttenuation(float volume)
{
    const float attenuation = 1.0f - volume;
    if (attenuation > 0.97f) {
        return platform::SOUND_VOLUME_MIN;
    }
    return static_cast<std::int32_t>(attenuation * -5000.0f);
}

void cSoundChannel::ApplyVolume(float volume)
{
    if (m_buffer != nullptr) {
        m_buffer->SetVolume(VolumeToAttenuation(volume));
    }
}

void cSoundChannel::StopBuffer()
{
    if (m_buffer != nullptr) {
        m_buffer->Stop();
    }
}

void cSoundChannel::Play(bool fade)
{
    std::lock_guard lock(m_device);
    if (m_buffer == nullptr) {
        return;
    }
    m_decoder->StartCursor(m_cursor);
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    m_queued = 0;
    m_write_position = 0;
    m_played = 0;
    // On a new channel the state is Idle and m_queued is 0, so this moves no fade and fills the
    // whole ring before the buffer starts.
    Stream(0.0f);
    if (m_cursor.loop && fade) {
        ApplyVolume(0.0f);
        m_fade_timer = kFadeSeconds;
        m_state = ChannelState::FadingIn;
    } else {
        ApplyVolume(m_volume);
        m_state = ChannelState::Playing;
    }
    // Every buffer plays as a ring; the refill decides when the sound is over.
    m_buffer->Play(0, 0, platform::SOUND_PLAY_LOOPING);
    m_paused = false;
}

void cSoundChannel::Rewind()
{
    std::lock_guard lock(m_device);
    m_decoder->StartCursor(m_cursor);
    StopBuffer();
    m_queued = 0;
    m_write_position = 0;
}

void cSoundChannel::Stream(float seconds)
{
    std::lock_guard lock(m_device);
    m_fade_timer -= seconds;
    switch (m_state) {
    case ChannelState::FadingIn:
        if (m_fade_timer > 0.0f) {
            // With volume 0.9 and 0.5 seconds left this gives 0.9 * 1.0 / 1.5 = 0.6; the fade-out
            // below would give 0.3.
            ApplyVolume(m_volume * (kFadeSeconds - m_fade_timer) / kFadeSeconds);
        } else {
            ApplyVolume(m_volume);
            m_state = ChannelState::Playing;
        }
        break;
    case ChannelState::FadingOut:
        if (m_fade_timer > 0.0f) {
            ApplyVolume(m_volume * m_fade_timer / kFadeSeconds);
        } else {
            m_state = ChannelState::Stopped;
            StopBuffer();
        }
        break;
    case ChannelState::Stopped:
        return;
    case ChannelState::Idle:
    case ChannelState::Playing:
        break;
    }
    FillBuffer();
}

void cSoundChannel::FillBuffer()
{
    std::lock_guard lock(m_device);
    if (m_buffer == nullptr || m_ring_size == 0) {
        return;
    }
    std::uint32_t play = 0;
    m_buffer->GetCurrentPosition(&play, nullptr);

    std::uint32_t free = 0;
    if (m_queued != 0) {
        // m_write_position holds the play cursor of the previous pass, so the distance is what has
        // been played since. In a ring of 529200, moving from 528000 to 1000 gives 1000 + 529200 -
        // 528000 = 2200. A gap of a full ring or more would look shorter than it was, so passes
        // must come closer together than that.
        free = play >= m_write_position ? play - m_write_position : play + m_ring_size - m_write_position;
        m_played += free;
    } else {
        free = m_ring_size;
        m_played = 0;
    }
    // Silence is not counted in m_queued, so near the end more can be played than was queued; the
    // count stops at 0 instead of wrapping.
    m_queued = m_queued < free ? 0 : m_queued - free;

    if (!m_cursor.end && free != 0) {
        void* first = nullptr;
        void* second = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint32_t secondBytes = 0;
        if (m_buffer->Lock(m_write_position % m_ring_size, free, &first, &firstBytes, &second, &secondBytes, 0)
            == platform::SOUND_OK) {
            std::uint32_t wroteFirst = m_decoder->Read(m_cursor, first, firstBytes);
            m_queued += wroteFirst;
            m_write_position += wroteFirst;
            free -= wroteFirst;
            std::uint32_t wroteSecond = 0;
            // The second part, at the ring's start, is read only if the first was filled
            // completely; otherwise the sound would have a hole.
            if (!m_cursor.end && second != nullptr && wroteFirst == firstBytes) {
                wroteSecond = m_decoder->Read(m_cursor, second, secondBytes);
                m_queued += wroteSecond;
                m_write_position += wroteSecond;
                free -= wroteSecond;
            }
            m_buffer->Unlock(first, wroteFirst, second, wroteSecond);
        }
    }
    if (free != 0) {
        // Silence after the end of the sound, so that the ring never plays old data again.
        void* first = nullptr;
        void* second = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint32_t secondBytes = 0;
        // m_write_position has moved past the decoded bytes and may lie beyond the ring: 528000
        // plus 1700 is 529700, which becomes 500.
        if (m_buffer->Lock(m_write_position % m_ring_size, free, &first, &firstBytes, &second, &secondBytes, 0)
            == platform::SOUND_OK) {
            std::fill_n(static_cast<std::uint8_t*>(first), firstBytes, 0);
            if (second != nullptr) {
                std::fill_n(static_cast<std::uint8_t*>(second), secondBytes, 0);
            }
            m_buffer->Unlock(first, firstBytes, second, secondBytes);
        }
    }
    // The decoder can reach its end up to a whole ring before the listener does. A sound of 176400
    // bytes fits into the first fill, but it stops only once m_played has reached 176400.
    if (m_cursor.end && m_played >= m_decoder->GetByteLength()) {
        m_state = ChannelState::Stopped;
        StopBuffer();
    }
    m_write_position = play;
}

void cSoundChannel::Update(float)
{
    std::lock_guard lock(m_device);
    if (m_state != ChannelState::Playing || m_buffer == nullptr) {
        return;
    }
    std::uint32_t status = 0;
    m_buffer->GetStatus(&status);
    // A paused buffer is stopped too; without the m_paused test it would count as ended and Resume
    // would not start it again.
    if ((status & platform::SOUND_STATUS_PLAYING) == 0 && !m_paused) {
        m_state = ChannelState::Stopped;
        StopBuffer();
    }
}

void cSoundChannel::SetVolume(float volume)
{
    std::lock_guard lock(m_device);
    m_volume = volume;
    ApplyVolume(volume);
}

void cSoundChannel::FadeOut()
{
    std::lock_guard lock(m_device);
    m_state = ChannelState::FadingOut;
    m_fade_timer = kFadeSeconds;
}

void cSoundChannel::Pause()
{
    std::lock_guard lock(m_device);
    // Only a buffer that plays is paused, so that reactivation restarts exactly those and a
    // sound that had already ended stays quiet.
    std::uint32_t status = 0;
    if (!m_paused && m_buffer != nullptr && m_buffer->GetStatus(&status) == platform::SOUND_OK
        && (status & platform::SOUND_STATUS_PLAYING) != 0) {
        StopBuffer();
        m_paused = true;
    }
}

void cSoundChannel::Resume()
{
    std::lock_guard lock(m_device);
    if (m_paused) {
        // The thread goes on with fades while the application is inactive, so a channel may
        // have faded out meanwhile: its ring must not start over.
        if (m_buffer != nullptr && m_state != ChannelState::Stopped) {
            m_buffer->Play(0, 0, platform::SOUND_PLAY_LOOPING);
        }
        m_paused = false;
    }
}

bool cSoundChannel::IsPlaying()
{
    std::lock_guard lock(m_device);
    if (m_state != ChannelState::Playing || m_buffer == nullptr) {
        return false;
    }
    std::uint32_t status = 0;
    m_buffer->GetStatus(&status);
    return (status & platform::SOUND_STATUS_PLAYING) != 0;
}

bool cSoundChannel::IsStopped()
{
    std::lock_guard lock(m_device);
    return m_state == ChannelState::Stopped;
}

void cSoundChannel::SetLoop(bool loop)
{
    std::lock_guard lock(m_device);
    // Turning looping on after the end flag is set does not revive the sound; it takes StartCursor
    // to clear that flag.
    m_cursor.loop = loop;
}

ChannelState cSoundChannel::GetState()
{
    std::lock_guard lock(m_device);
    return m_state;
}

float cSoundChannel::GetVolume()
{
    std::lock_guard lock(m_device);
    return m_volume;
}
