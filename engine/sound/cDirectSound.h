#pragma once

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"
#include "engine/core/cThread.h"
#include "platform/SoundDevice.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// The mixer's device: the sound output, a fixed pool of ring buffers handed out round-robin,
// the mixer's update thread and the mixer's lock. A slot's buffer is made the first time the
// slot is handed out and kept from then on, so start-up pays for no ring nobody plays.
//
// The lock is recursive, because channel operations that take it call one another. The
// output's own thread never takes it: it only mixes the buffers under the device's short lock.
class cDirectSound final : public cThread
{
public:
    static constexpr std::uint32_t kPoolSize = 50;
    // Three seconds of the pooled format.
    static constexpr std::uint32_t kBufferBytes = 529200;

    explicit cDirectSound(platform::SoundPace pace = platform::SoundPace::RealTime);
    ~cDirectSound() override;

    // The pooled format: 44100 Hz, 16-bit stereo.
    static const platform::WaveFormat& PoolFormat();

    // A free buffer, rewound and switched to the format, or null when all are in use (or no
    // free slot's buffer can be made). The byte count is not used: every buffer is a ring of
    // kBufferBytes.
    platform::SoundBuffer* AcquireBuffer(const platform::WaveFormat* format, std::uint32_t bytes);
    // Stops the buffer and puts it back into the pool.
    void ReleaseBuffer(platform::SoundBuffer* buffer);

    void SetThreadBody(const cSharedPtr<cDelegate<bool>>& body) { m_body = body; }
    // For the thread body: waits, and is false once the thread is asked to stop.
    bool Wait(std::chrono::milliseconds duration) { return SleepFor(duration); }

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    // So that std::lock_guard<cDirectSound> takes the mixer's lock.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    bool IsSilent() const { return m_device != nullptr && m_device->IsSilent(); }
    // Buffers made so far, at most kPoolSize.
    std::uint32_t GetMadeBufferCount() const;
    // While held the output is closed (see platform::SoundDevice::HoldOutput).
    void HoldOutput(bool held) { m_device->HoldOutput(held); }
    // A stepped device's output plays the next `frames` frames (see platform::SoundDevice).
    void RunOutput(std::uint32_t frames) { m_device->RunOutput(frames); }

private:
    void Run() override;

    platform::SoundDevice* m_device { nullptr };
    platform::SoundBuffer* m_primary { nullptr };
    struct Slot {
        platform::SoundBuffer* m_buffer { nullptr }; // null until first handed out
        bool m_in_use { false };
    };
    std::uint32_t m_index { 0 };
    std::vector<Slot> m_pool;
    cSharedPtr<cDelegate<bool>> m_body;
    std::recursive_mutex m_lock;
};
