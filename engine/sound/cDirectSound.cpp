/*
 * Opens the sound output, keeps a looping primary buffer running and lends pooled buffers to
 * channels. AcquireBuffer marks a slot as used and ReleaseBuffer only clears that mark, so the
 * buffer itself lives until the destructor and can be handed out again. Both change the pool under
 * the mixer's lock. The update thread has no work of its own: Run hands it to the delegate given
 * to SetThreadBody.
 */
#include "engine/sound/cDirectSound.h"

#include "engine/core/cApplication.h"
#include "engine/core/cLog.h"

#include <algorithm>

using namespace platform;

const WaveFormat& cDirectSound::PoolFormat()
{
    // Block align is 2 channels times 2 bytes, or 4, and 44100 times 4 gives 176400 bytes a
    // second. kBufferBytes is three times that, so a change here has to reach it too.
    static const WaveFormat format { WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0 };
    return format;
}

cDirectSound::cDirectSound(SoundPace pace)
{
    SoundDevice::Create(&m_device, pace);
    if (m_device->IsSilent()) {
        LOG_WARNING(
            "Sound: no audio device could be opened (%s); the game runs silent", m_device->SilentReason().c_str());
    }
    m_device->SetCooperativeLevel(cApplication::Instance()->GetWindow(), SOUND_COOP_PRIORITY);

    SoundBufferDesc primary;
    primary.flags = SOUND_BUFFER_PRIMARY;
    m_device->CreateSoundBuffer(primary, &m_primary);
    if (m_primary != nullptr) {
        m_primary->Play(0, 0, SOUND_PLAY_LOOPING);
    }

    m_pool.resize(kPoolSize);
}

cDirectSound::~cDirectSound()
{
    // The body reaches this object's members, so it ends before any of them goes.
    Stop();
    for (Slot& slot : m_pool) {
        if (slot.m_buffer != nullptr) {
            slot.m_buffer->Release();
        }
    }
    if (m_primary != nullptr) {
        m_primary->Release();
    }
    m_device->Release();
    m_body.Release();
}

void cDirectSound::Run()
{
    // Invoked once for the thread's whole life, so the body has to loop by itself and return once
    // Wait is false.
    if (m_body) {
        m_body->Invoke(true);
    }
}

SoundBuffer* cDirectSound::AcquireBuffer(const WaveFormat* format, std::uint32_t)
{
    std::lock_guard lock(m_lock);
    // Round robin from the slot after the last one handed out, so the first is slot 1.
    for (std::size_t tries = 0; tries < m_pool.size(); ++tries) {
        m_index = (m_index + 1) % static_cast<std::uint32_t>(m_pool.size());
        Slot& slot = m_pool[m_index];
        if (slot.m_in_use) {
            continue;
        }
        if (slot.m_buffer == nullptr) {
            SoundBufferDesc pooled;
            pooled.flags = SOUND_BUFFER_POSITION2 | SOUND_BUFFER_GLOBAL_FOCUS | SOUND_BUFFER_CTRL_VOLUME;
            pooled.bufferBytes = kBufferBytes;
            pooled.format = &PoolFormat();
            if (m_device->CreateSoundBuffer(pooled, &slot.m_buffer) != SOUND_OK) {
                // A failed slot stays empty, so a later call tries it again and the destructor has
                // nothing to release.
                slot.m_buffer = nullptr;
                continue;
            }
        }
        slot.m_buffer->SetCurrentPosition(0);
        if (format != nullptr) {
            slot.m_buffer->SetFormat(format);
        }
        slot.m_in_use = true;
        return slot.m_buffer;
    }
    return nullptr;
}

void cDirectSound::ReleaseBuffer(SoundBuffer* buffer)
{
    // A channel that got no buffer still calls this from its destructor.
    if (buffer == nullptr) {
        return;
    }
    std::lock_guard lock(m_lock);
    buffer->Stop();
    auto slot = std::find_if(m_pool.begin(), m_pool.end(), [&](const Slot& s) { return s.m_buffer == buffer; });
    if (slot == m_pool.end() || !slot->m_in_use) {
        LOG_ERROR("Sound buffer free error!!!");
        return;
    }
    slot->m_in_use = false;
}

std::uint32_t cDirectSound::GetMadeBufferCount() const
{
    return static_cast<std::uint32_t>(
        std::count_if(m_pool.begin(), m_pool.end(), [](const Slot& s) { return s.m_buffer != nullptr; }));
}
