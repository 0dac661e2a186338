#pragma once

#include "engine/core/Singletone.h"
#include "engine/sound/cDirectSound.h"
#include "engine/sound/cSoundChannel.h"

#include <list>

enum class ChannelKind { Sound, Music };

// Who runs the refill passes: the mixer's own thread every 200 ms against a device that plays
// in real time, or the caller through StreamPass (tests that step the mixer by hand), who then
// also steps the device's output (GetDevice().RunOutput), so that exactly what the test asks
// for is played between two of its passes.
enum class MixerPasses { Thread, Manual };

// The mixer: the sound device, the playing channels of music and of sounds, and the two
// volumes, which are the configuration values "music_volume" and "sound_volume" (0 to 1).
// Music always loops and cross-fades: starting a track fades every other one out over 1.5 s
// while the new one fades in. Channels pause while the application is inactive.
//
// The lists change only on the main thread and only under the mixer's lock; the thread walks
// them under the same lock.
class cSoundSystem final : public Singletone<cSoundSystem>
{
public:
    static constexpr std::uint32_t kPassMilliseconds = 200;

    cSoundSystem();
    ~cSoundSystem() override;

    // Applies to mixers created afterwards.
    static void SetPassMode(MixerPasses mode) { s_pass_mode = mode; }

    // False before the mixer is made and after it is gone; channel deletion does nothing then.
    static bool IsAlive() { return s_alive; }

    // Starts a track unless it already plays; see the file's notes on fades. The track's
    // channel holds the sound while it plays or fades.
    void PlayMusic(cResourcePtr<cSoundResource> resource);
    // The same for a decoder the caller keeps alive; returns the new channel, if one was made.
    cSoundChannel* PlayMusicDecoder(cSoundDecoder* decoder);
    // The most recent track fades out.
    void FadeOutMusic();
    // Percent of full volume, 0 to 100; applied to every channel of the kind at once.
    void SetSoundVolume(int percent);
    void SetMusicVolume(int percent);
    float GetSoundVolume() const { return m_sound_volume; }
    float GetMusicVolume() const { return m_music_volume; }

    // The main loop's step: finds channels whose buffers stopped and deletes stopped music.
    void Update(float seconds);
    // One pass of the refill thread: fades advance by `seconds`, rings are refilled.
    void StreamPass(float seconds);

    // Null without a decoder or when every buffer of the pool is in use. The channel holds
    // the sound.
    cSoundChannel* CreateChannel(const void* key, const cResourcePtr<cSoundResource>& resource, ChannelKind kind);
    // The same for a decoder the caller keeps alive.
    cSoundChannel* CreateChannel(const void* key, cSoundDecoder* decoder, ChannelKind kind);
    // Deletes a sound channel (music channels are the mixer's own).
    void DestroyChannel(cSoundChannel* channel);
    // Unlinks the channel from its list; true when it was in one.
    bool RemoveChannel(cSoundChannel* channel);

    void OnActivate(bool active);

    cDirectSound& GetDevice() { return m_device; }
    const std::list<cSoundChannel*>& GetMusicChannels() const { return m_music; }
    const std::list<cSoundChannel*>& GetSoundChannels() const { return m_sounds; }

    // Percent of a stored volume (0 to 1), rounded to nearest and kept within 0 to 100, so a
    // value read back from the configuration does not drift down from save to save.
    static int VolumeToPercent(float volume);

private:
    void UpdateThread(bool);
    // Stores the volume as the runtime one and the configuration value, then applies it.
    void SetVolume(int percent, float& volume, float& value, std::list<cSoundChannel*>& channels);
    void DeleteChannel(cSoundChannel* channel);

    std::list<cSoundChannel*> m_sounds;
    std::list<cSoundChannel*> m_music;
    cDirectSound m_device { s_pass_mode == MixerPasses::Manual ? platform::SoundPace::Stepped
                                                               : platform::SoundPace::RealTime };
    float m_sound_volume { 1.0f };
    float m_music_volume { 1.0f };
    // Bound to the configuration values; the runtime volumes above follow them.
    float m_music_value { 1.0f };
    float m_sound_value { 1.0f };

    inline static bool s_alive { false };
    inline static MixerPasses s_pass_mode { MixerPasses::Thread };
};
