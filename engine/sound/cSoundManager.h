#pragma once

#include "engine/core/Singletone.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <map>
#include <memory>
#include <vector>

class cSoundInstance;

// Whether a sound plays once or until it is stopped.
enum class SoundLoop { Once, Loop };

// Plays the game's and the GUI's sound effects: each request becomes an instance holding the
// sound and one mixer channel. Instances are told apart by their sound's decoder. Finished
// instances stay listed, so IsPlaying means "started and not yet purged", until the next
// Update. Main thread only. Music goes through cSoundSystem::PlayMusic instead.
class cSoundManager final : public Singletone<cSoundManager>
{
public:
    cSoundManager();
    ~cSoundManager() override;

    void Play(const cResourcePtr<cSoundResource>& resource, SoundLoop loop);
    // Silences every instance of the sound; they are purged by the next Update.
    void Stop(const cResourcePtr<cSoundResource>& resource);
    bool IsPlaying(const cResourcePtr<cSoundResource>& resource) const;
    // Once per frame: deletes the instances whose channel is gone or has stopped.
    void Update();

    std::size_t GetInstanceCount() const { return m_instances.size(); }

private:
    std::vector<std::unique_ptr<cSoundInstance>> m_instances;
    std::map<const cSoundInstance*, const cSoundDecoder*> m_decoders;
};
