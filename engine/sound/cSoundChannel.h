#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundDecoder.h"
#include "engine/sound/cSoundResource.h"

#include <cstdint>

class cDirectSound;

namespace platform {
class SoundBuffer;
}

enum class ChannelState : std::uint32_t {
    Idle,
    FadingIn,
    Playing,
    FadingOut,
    Stopped,
};

// One decoded source playing through one pooled buffer used as a three-second ring. The
// mixer's thread refills the ring ahead of the play cursor and advances the fades; the main
// thread starts, pauses, fades and polls the channel. Every operation takes the mixer's lock,
// so the two threads never see the channel half changed.
class cSoundChannel final
{
public:
    static constexpr float kFadeSeconds = 1.5f;

    // Takes a buffer from the device's pool; without one, HasBuffer() is false and the channel
    // is useless. The decoder is not owned: the channel holds the sound it belongs to (see
    // HoldResource), or the caller keeps it alive.
    cSoundChannel(cDirectSound& device, const void* key, cSoundDecoder* decoder);
    // Gives the buffer back to the pool.
    ~cSoundChannel();
    cSoundChannel(const cSoundChannel&) = delete;
    cSoundChannel& operator=(const cSoundChannel&) = delete;

    // Rewinds the source and fills the whole ring; a looping channel asked to fade starts
    // silent and reaches its volume after kFadeSeconds.
    void Play(bool fade);
    void Rewind();
    // The thread's pass: advances the fade by `seconds` and refills what was played.
    void Stream(float seconds);
    void FillBuffer();
    // The main thread's check: a playing channel whose buffer has stopped becomes stopped.
    void Update(float seconds);
    // The target volume, 0 to 1, applied at once.
    void SetVolume(float volume);
    void FadeOut();
    // Stops the buffer while the application is inactive, keeping the state.
    void Pause();
    void Resume();
    bool IsPlaying();
    bool IsStopped();
    void SetLoop(bool loop);
    // Keeps the sound loaded, and so its decoder alive, for as long as the channel plays it,
    // whatever its other holders do meanwhile (a track fading out after its screen is gone).
    void HoldResource(const cResourcePtr<cSoundResource>& resource) { m_resource = resource; }

    bool HasBuffer() const { return m_buffer != nullptr; }
    platform::SoundBuffer* GetBuffer() const { return m_buffer; }
    const void* GetKey() const { return m_key; }
    ChannelState GetState();
    float GetVolume();
    const sSoundCursor& GetCursor() const { return m_cursor; }

    // The attenuation a volume gets: 1 is 0, 0.5 is -2500, 0.03 is -4850, 0.02 and below
    // silence (-10000).
    static std::int32_t VolumeToAttenuation(float volume);

private:
    void ApplyVolume(float volume);
    void StopBuffer();

    cDirectSound& m_device;
    cResourcePtr<cSoundResource> m_resource;
    cSoundDecoder* m_decoder { nullptr };
    sSoundCursor m_cursor;
    ChannelState m_state { ChannelState::Idle };
    platform::SoundBuffer* m_buffer { nullptr };
    const void* m_key { nullptr };
    bool m_paused { false };
    float m_volume { 1.0f };
    float m_fade_timer { 0.0f };
    std::uint32_t m_ring_size { 0 };
    std::uint32_t m_queued { 0 };
    std::uint32_t m_write_position { 0 };
    std::uint32_t m_played { 0 };
};
