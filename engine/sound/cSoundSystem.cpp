// The mixer and its refill thread.
//
// Every channel plays through a three-second ring. The thread wakes every 200 ms and, under
// the mixer's lock, advances each channel's fade and refills the part of its ring that the
// device has played since the last pass, so a channel always has about three seconds queued
// and a stall of the thread shorter than that is never heard. A sound that is over is followed
// by silence in the ring until the channel has played as many bytes as the sound has, and then
// it stops.
//
// The main thread takes the same lock to create and delete channels, start and fade music and
// change volumes; the thread only walks the lists. The device's output callback never takes
// this lock. At destruction the thread is stopped and joined first, outside the lock, so it
// can never be cut off while holding it.
#include "engine/sound/cSoundSystem.h"

#include "engine/core/PropertyValueStore.h"
#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/resources/cResourceManager.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr const char* kMusicVolumeKey = "music_volume";
constexpr const char* kSoundVolumeKey = "sound_volume";

} // namespace

int cSoundSystem::VolumeToPercent(float volume)
{
    if (!(volume > 0.0f)) {
        return 0;
    }
    // Clamped before rounding: std::lround of infinity, or of anything past the range of long,
    // is undefined and gives 0 in practice.
    return static_cast<int>(std::lround(std::min(double(volume), 1.0) * 100.0));
}

cSoundSystem::cSoundSystem()
{
    cConfig* config = cConfig::Instance();
    config->AddPersistentKey(kMusicVolumeKey);
    config->GetValues().BindValue<float>(kMusicVolumeKey, &m_music_value);
    config->AddPersistentKey(kSoundVolumeKey);
    config->GetValues().BindValue<float>(kSoundVolumeKey, &m_sound_value);

    s_alive = true;
    RegisterSoundResourceType(cResourceManager::Instance());
    if (s_pass_mode == MixerPasses::Thread) {
        m_device.SetThreadBody(MakeDelegate(this, &cSoundSystem::UpdateThread));
        m_device.Resume();
    }

    SetSoundVolume(VolumeToPercent(m_sound_value));
    SetMusicVolume(VolumeToPercent(m_music_value));

    cApplication::Instance()->AddActivateHandler(MakeDelegate(this, &cSoundSystem::OnActivate));
}

cSoundSystem::~cSoundSystem()
{
    // Outside the lock: the thread finishes its pass and returns before any channel goes.
    m_device.Stop();
    if (cApplication::Exists()) {
        cApplication::Instance()->RemoveActivateHandler(MakeDelegate(this, &cSoundSystem::OnActivate));
    }
    while (!m_music.empty()) {
        DeleteChannel(m_music.front());
    }
    while (!m_sounds.empty()) {
        DeleteChannel(m_sounds.front());
    }
    s_alive = false;
    // The configuration keeps the last volumes as plain text, since the variables bound to
    // it go with this object.
    if (cConfig::Exists()) {
        PropertyMap& values = cConfig::Instance()->GetValues();
        for (const char* key : { kMusicVolumeKey, kSoundVolumeKey }) {
            values.GetEntry(key).Bind(cSharedPtr<PropertyValue>(new PropertyValueStore()));
        }
    }
}

void cSoundSystem::DeleteChannel(cSoundChannel* channel)
{
    std::lock_guard lock(m_device);
    if (RemoveChannel(channel)) {
        delete channel;
    }
}

cSoundChannel* cSoundSystem::CreateChannel(const void* key, cSoundDecoder* decoder, ChannelKind kind)
{
    if (decoder == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(m_device);
    auto* channel = new cSoundChannel(m_device, key, decoder);
    if (!channel->HasBuffer()) {
        // Every buffer is in use: the sound is simply not heard.
        delete channel;
        return nullptr;
    }
    float volume = m_sound_volume;
    if (kind == ChannelKind::Music) {
        for (cSoundChannel* playing : m_music) {
            playing->FadeOut();
        }
        m_music.push_back(channel);
        channel->SetLoop(true);
        volume = m_music_volume;
    } else {
        m_sounds.push_back(channel);
    }
    channel->SetVolume(volume);
    return channel;
}

cSoundChannel* cSoundSystem::CreateChannel(
    const void* key, const cResourcePtr<cSoundResource>& resource, ChannelKind kind)
{
    if (!resource) {
        return nullptr;
    }
    std::lock_guard lock(m_device);
    cSoundChannel* channel = CreateChannel(key, resource->GetDecoder(), kind);
    if (channel != nullptr) {
        channel->HoldResource(resource);
    }
    return channel;
}

void cSoundSystem::PlayMusic(cResourcePtr<cSoundResource> resource)
{
    if (!resource) {
        return;
    }
    std::lock_guard lock(m_device);
    if (cSoundChannel* channel = PlayMusicDecoder(resource->GetDecoder())) {
        channel->HoldResource(resource);
    }
}

cSoundChannel* cSoundSystem::PlayMusicDecoder(cSoundDecoder* decoder)
{
    if (decoder == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(m_device);
    for (cSoundChannel* channel : m_music) {
        if (channel->GetKey() == decoder) {
            if (channel->IsPlaying()) {
                return nullptr;
            }
            channel->Resume();
        }
    }
    // A track that is fading in or out counts as not playing: it gets a second channel, and
    // the first one fades out with every other track.
    cSoundChannel* channel = CreateChannel(decoder, decoder, ChannelKind::Music);
    if (channel != nullptr) {
        channel->SetLoop(true);
        channel->Play(true);
    }
    return channel;
}

void cSoundSystem::FadeOutMusic()
{
    std::lock_guard lock(m_device);
    if (!m_music.empty()) {
        m_music.back()->FadeOut();
    }
}

void cSoundSystem::SetSoundVolume(int percent)
{
    SetVolume(percent, m_sound_volume, m_sound_value, m_sounds);
}

void cSoundSystem::SetMusicVolume(int percent)
{
    SetVolume(percent, m_music_volume, m_music_value, m_music);
}

void cSoundSystem::SetVolume(int percent, float& volume, float& value, std::list<cSoundChannel*>& channels)
{
    const float level = float(std::clamp(percent, 0, 100)) / 100.0f;
    std::lock_guard lock(m_device);
    volume = level;
    value = level;
    for (cSoundChannel* channel : channels) {
        channel->SetVolume(level);
    }
}

void cSoundSystem::Update(float seconds)
{
    std::lock_guard lock(m_device);
    for (cSoundChannel* channel : m_music) {
        channel->Update(seconds);
    }
    for (auto it = m_music.begin(); it != m_music.end();) {
        cSoundChannel* channel = *it;
        if (channel->IsStopped()) {
            it = m_music.erase(it);
            delete channel;
        } else {
            ++it;
        }
    }
    // Stopped sound channels belong to the sound manager, which deletes them.
    for (cSoundChannel* channel : m_sounds) {
        channel->Update(seconds);
    }
}

void cSoundSystem::StreamPass(float seconds)
{
    std::lock_guard lock(m_device);
    for (cSoundChannel* channel : m_music) {
        channel->Stream(seconds);
    }
    for (cSoundChannel* channel : m_sounds) {
        channel->Stream(seconds);
    }
}

void cSoundSystem::UpdateThread(bool)
{
    std::uint32_t previous = platform::GetTickCount();
    do {
        const std::uint32_t now = platform::GetTickCount();
        StreamPass(float(now - previous) / 1000.0f);
        previous = now;
    } while (m_device.Wait(std::chrono::milliseconds(kPassMilliseconds)));
}

void cSoundSystem::DestroyChannel(cSoundChannel* channel)
{
    if (!s_alive || channel == nullptr) {
        return;
    }
    std::lock_guard lock(m_device);
    if (std::find(m_sounds.begin(), m_sounds.end(), channel) != m_sounds.end()) {
        DeleteChannel(channel);
    }
}

bool cSoundSystem::RemoveChannel(cSoundChannel* channel)
{
    if (!s_alive) {
        return false;
    }
    std::lock_guard lock(m_device);
    for (auto* list : { &m_music, &m_sounds }) {
        auto found = std::find(list->begin(), list->end(), channel);
        if (found != list->end()) {
            list->erase(found);
            return true;
        }
    }
    return false;
}

void cSoundSystem::OnActivate(bool active)
{
    std::lock_guard lock(m_device);
    // Nothing plays while the application is inactive, so the output closes until it is back
    // and wakes nobody meanwhile.
    if (active) {
        m_device.HoldOutput(false);
    }
    for (auto* list : { &m_music, &m_sounds }) {
        for (cSoundChannel* channel : *list) {
            if (active) {
                channel->Resume();
            } else {
                channel->Pause();
            }
        }
    }
    if (!active) {
        m_device.HoldOutput(true);
    }
}
