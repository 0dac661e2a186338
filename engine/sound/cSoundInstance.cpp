/*
 * Connects one sound to a channel of cSoundSystem. Play replaces the channel and Stop destroys it;
 * both, like IsPlaying, ask IsAlive before they rely on the system, so an instance may outlast it.
 */
#include "engine/sound/cSoundInstance.h"

#include "engine/sound/cSoundSystem.h"

cSoundInstance::cSoundInstance(const cResourcePtr<cSoundResource>& resource)
    : m_resource(resource)
{}

cSoundInstance::~cSoundInstance()
{
    Stop();
}

void cSoundInstance::SetLoop(bool loop)
{
    m_loop = loop;
    if (m_channel != nullptr) {
        m_channel->SetLoop(loop);
    }
}

void cSoundInstance::Play(bool fade)
{
    if (!m_resource) {
        return;
    }
    Stop();
    if (!cSoundSystem::IsAlive()) {
        return;
    }
    m_channel = cSoundSystem::Instance()->CreateChannel(nullptr, m_resource, ChannelKind::Sound);
    if (m_channel != nullptr) {
        // Set before Play, which reads the loop flag for the fade and the first fill.
        m_channel->SetLoop(m_loop);
        m_channel->Rewind();
        m_channel->Play(fade);
    }
}

void cSoundInstance::Stop()
{
    if (m_channel != nullptr && cSoundSystem::IsAlive()) {
        cSoundSystem::Instance()->DestroyChannel(m_channel);
    }
    m_channel = nullptr;
}

bool cSoundInstance::IsPlaying()
{
    if (m_channel == nullptr || !cSoundSystem::IsAlive()) {
        return false;
    }
    // Asks the buffer and not the channel's state, so a fading sound counts as playing.
    std::uint32_t status = 0;
    m_channel->GetBuffer()->GetStatus(&status);
    return (status & platform::SOUND_STATUS_PLAYING) != 0;
}
