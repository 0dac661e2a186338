#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

class cSoundChannel;

// One request of the sound manager: the sound, held for the instance's lifetime, and the
// mixer channel that plays it (none when the mixer had no free buffer).
class cSoundInstance final
{
public:
    explicit cSoundInstance(const cResourcePtr<cSoundResource>& resource);
    // Deletes the channel, then lets the sound go.
    ~cSoundInstance();
    cSoundInstance(const cSoundInstance&) = delete;
    cSoundInstance& operator=(const cSoundInstance&) = delete;

    void SetLoop(bool loop);
    // Starts the sound again on a new channel.
    void Play(bool fade);
    void Stop();
    // True while its channel's buffer plays.
    bool IsPlaying();

    const cResourcePtr<cSoundResource>& GetResource() const { return m_resource; }
    cSoundChannel* GetChannel() const { return m_channel; }

private:
    cResourcePtr<cSoundResource> m_resource;
    cSoundChannel* m_channel { nullptr };
    bool m_loop { false };
};
