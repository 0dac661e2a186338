#pragma once

// The sound device: one audio output of 44100 Hz, signed 16-bit stereo, into which the device
// mixes every playing SoundBuffer. It is shaped like the interface the mixer was designed
// against: create the device, set a cooperative level, create a primary buffer (whose volume
// is the master volume) and secondary buffers. The output runs from creation to Release.
//
// The output's callback never waits on anything but the device's own short lock, which every
// buffer operation takes for the few instructions it needs. When no audio output can be
// opened, the device runs silent: a clock thread moves the cursors as real output would, so
// the rest of the program behaves exactly the same.

#include "platform/SoundBuffer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct Window;

// Cooperative levels; the output is shared, so every level behaves alike here.
constexpr std::uint32_t SOUND_COOP_NORMAL = 1;
constexpr std::uint32_t SOUND_COOP_PRIORITY = 2;

constexpr std::uint32_t SOUND_OUTPUT_RATE = 44100;

class SoundDevice final {
public:
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Always gives a device; see IsSilent.
    static SoundResult Create(SoundDevice** device);

    SoundResult SetCooperativeLevel(Window* window, std::uint32_t level);
    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** buffer);

    // Closes the output and frees every buffer still alive; the pointer is invalid afterwards.
    void Release();

    // True when no output could be opened; SilentReason tells why.
    bool IsSilent() const { return m_silent; }
    const std::string& SilentReason() const { return m_silent_reason; }

private:
    friend class SoundBuffer;

    SoundDevice() = default;
    ~SoundDevice();

    void Open();
    void Mix(std::int16_t* out, std::uint32_t frames);
    void RunSilentClock();
    void Forget(SoundBuffer* buffer);
    static void OutputCallback(void* user, std::uint8_t* stream, int length);

    // Guards the buffer list and every buffer's ring, cursor, state and volume.
    mutable std::mutex m_lock;
    std::vector<SoundBuffer*> m_buffers;
    std::vector<std::int32_t> m_mix;
    std::uint32_t m_output { 0 }; // the output device's id, 0 when silent
    bool m_audio_initialised { false };
    bool m_silent { false };
    std::string m_silent_reason;
    float m_master_gain { 1.0f };

    // The silent device's clock.
    std::thread m_clock;
    std::mutex m_clock_lock;
    std::condition_variable m_clock_wake;
    bool m_clock_stop { false };
};

} // namespace platform
