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
//
// A stepped device plays only as far as its owner lets it (RunOutput): the output's callback
// waits for the next step, so what comes out between two of the owner's own steps is exactly
// what it asked for, however busy the machine is. Tests use it; the game never does.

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

// Who paces the output: the audio driver in real time, or the owner through RunOutput.
enum class SoundPace { RealTime, Stepped };

class SoundDevice final
{
public:
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Always gives a device; see IsSilent.
    static SoundResult Create(SoundDevice** device, SoundPace pace = SoundPace::RealTime);

    SoundResult SetCooperativeLevel(Window* window, std::uint32_t level);
    SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** buffer);

    // A stepped device plays the next `frames` frames of output and returns once they are
    // mixed; the driver has written them out by the time the device is released. A silent one
    // mixes them on the caller's thread. Does nothing on a real-time device.
    void RunOutput(std::uint32_t frames);

    // A held real-time output is closed (a silent device's clock stopped), so that nothing plays
    // and no output thread runs, and opened again when let go; the cursors stand meanwhile.
    // When the output cannot be opened again the device runs silent from then on. Does nothing
    // on a stepped device.
    void HoldOutput(bool held);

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
    // Opens the audio output, or makes the device silent when none opens.
    void OpenOutput();
    void StartSilentClock();
    void StopSilentClock();
    void Mix(std::int16_t* out, std::uint32_t frames);
    // Moves the cursors as far as the engine's clock went since `start`, a count of it.
    void RunSilentClock(std::int64_t start);
    // The stepped output's callback: waits for frames to be let through and takes up to
    // `frames` of them; 0 once the device closes.
    std::uint32_t AwaitStep(std::uint32_t frames);
    void EndStep(std::uint32_t frames);
    void Forget(SoundBuffer* buffer);
    static void OutputCallback(void* user, std::uint8_t* stream, int length);

    // Guards the buffer list and every buffer's ring, cursor, state and volume.
    mutable std::mutex m_lock;
    std::vector<SoundBuffer*> m_buffers;
    std::vector<std::int32_t> m_mix;
    std::uint32_t m_output { 0 }; // the output device's id, 0 when silent
    bool m_audio_initialised { false };
    bool m_output_held { false };
    bool m_silent { false };
    std::string m_silent_reason;
    float m_master_gain { 1.0f };
    SoundPace m_pace { SoundPace::RealTime };

    // The silent device's clock.
    std::thread m_clock;
    std::mutex m_clock_lock;
    std::condition_variable m_clock_wake;
    bool m_clock_stop { false };

    // A stepped output's frames: let through and not yet taken by the callback, and let
    // through and not yet mixed.
    std::mutex m_step_lock;
    std::condition_variable m_step_wake;
    std::uint32_t m_step_granted { 0 };
    std::uint32_t m_step_pending { 0 };
    bool m_step_closing { false };
};

} // namespace platform
