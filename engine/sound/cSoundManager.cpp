/*
 * Starts sounds and forgets them when they end. Each Play makes a new instance, so the same sound
 * can overlap itself, and m_decoders records which decoder each instance plays so that Stop and
 * IsPlaying can find it. Update has to be called regularly, as it is what removes finished
 * instances.
 */
#include "engine/sound/cSoundManager.h"

#include "engine/sound/cSoundInstance.h"

cSoundManager::cSoundManager() = default;

cSoundManager::~cSoundManager()
{
    m_decoders.clear();
    m_instances.clear();
}

void cSoundManager::Play(const cResourcePtr<cSoundResource>& resource, SoundLoop loop)
{
    if (!resource) {
        return;
    }
    auto instance = std::make_unique<cSoundInstance>(resource);
    instance->SetLoop(loop == SoundLoop::Loop);
    instance->Play(false);
    m_decoders[instance.get()] = resource->GetDecoder();
    m_instances.push_back(std::move(instance));
}

void cSoundManager::Stop(const cResourcePtr<cSoundResource>& resource)
{
    if (!resource) {
        return;
    }
    const cSoundDecoder* decoder = resource->GetDecoder();
    for (const auto& instance : m_instances) {
        // Sounds that did not load share a null decoder, so null must not match.
        if (decoder != nullptr && m_decoders[instance.get()] == decoder) {
            instance->Stop();
        }
    }
}

bool cSoundManager::IsPlaying(const cResourcePtr<cSoundResource>& resource) const
{
    if (!resource) {
        return false;
    }
    // A sound that did not load has no decoder and never plays.
    const cSoundDecoder* decoder = resource->GetDecoder();
    // A stopped sound is still found here until the next Update drops it.
    for (const auto& [instance, instanceDecoder] : m_decoders) {
        if (decoder != nullptr && instanceDecoder == decoder) {
            return true;
        }
    }
    return false;
}

void cSoundManager::Update()
{
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if ((*it)->IsPlaying()) {
            ++it;
            continue;
        }
        // The key is the instance's address, so the entry goes before the instance is deleted.
        m_decoders.erase(it->get());
        it = m_instances.erase(it);
    }
}
