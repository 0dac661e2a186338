#include "platform/SoundDevice.h"

#include "platform/Clock.h"
#include "platform/sdl/AudioLibraryMessages.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kOutputFrames = 1024;
// The silent clock moves the cursors this often; far finer than any refill needs.
constexpr auto kSilentTick = std::chrono::milliseconds(10);

} // namespace

SoundResult SoundDevice::Create(SoundDevice** device, SoundPace pace)
{
    if (device == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    auto* created = new SoundDevice();
    created->m_pace = pace;
    created->Open();
    *device = created;
    return SOUND_OK;
}

void SoundDevice::Open()
{
    m_mix.assign(std::size_t(kOutputFrames) * 2, 0);
    RouteAudioLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_silent = true;
        m_silent_reason = SDL_GetError();
    } else {
        m_audio_initialised = true;
        OpenOutput();
    }
    if (m_silent) {
        StartSilentClock();
    }
}

void SoundDevice::OpenOutput()
{
    SDL_AudioSpec wanted {};
    wanted.freq = static_cast<int>(SOUND_OUTPUT_RATE);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = kOutputFrames;
    wanted.callback = &SoundDevice::OutputCallback;
    wanted.userdata = this;
    // SDL converts whatever the hardware takes into exactly this format.
    SDL_AudioSpec obtained {};
    m_output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_output == 0) {
        m_silent = true;
        m_silent_reason = SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(m_output, 0);
}

void SoundDevice::StartSilentClock()
{
    if (m_pace == SoundPace::RealTime) {
        // The clock starts with the device, not whenever its thread first gets to run.
        const std::int64_t start = QueryPerformanceCounter();
        m_clock = std::thread([this, start] { RunSilentClock(start); });
    }
}

void SoundDevice::StopSilentClock()
{
    if (!m_clock.joinable()) {
        return;
    }
    {
        std::lock_guard lock(m_clock_lock);
        m_clock_stop = true;
    }
    m_clock_wake.notify_all();
    m_clock.join();
    m_clock_stop = false;
}

void SoundDevice::HoldOutput(bool held)
{
    // A stepped output already plays only when told.
    if (m_pace != SoundPace::RealTime || held == m_output_held) {
        return;
    }
    m_output_held = held;
    // Even a paused output's thread wakes every period; a closed one, or a stopped clock, has
    // no thread at all.
    if (m_silent) {
        if (held) {
            StopSilentClock();
        } else {
            StartSilentClock();
        }
        return;
    }
    if (held) {
        SDL_CloseAudioDevice(m_output);
        m_output = 0;
        return;
    }
    OpenOutput();
    if (m_silent) {
        StartSilentClock();
    }
}

SoundDevice::~SoundDevice()
{
    // A stepped callback waiting for its next step holds the driver's own lock, which closing
    // the output takes; it is let go first and gives silence from then on.
    {
        std::lock_guard lock(m_step_lock);
        m_step_closing = true;
    }
    m_step_wake.notify_all();
    if (m_output != 0) {
        SDL_CloseAudioDevice(m_output);
    }
    StopSilentClock();
    if (m_audio_initialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Buffers the owner never released go with the device.
    std::vector<SoundBuffer*> left;
    {
        std::lock_guard lock(m_lock);
        left.swap(m_buffers);
    }
    for (SoundBuffer* buffer : left) {
        delete buffer;
    }
}

void SoundDevice::Release()
{
    delete this;
}

SoundResult SoundDevice::SetCooperativeLevel(Window*, std::uint32_t level)
{
    return level == SOUND_COOP_NORMAL || level == SOUND_COOP_PRIORITY ? SOUND_OK : SOUND_ERR_INVALID_PARAM;
}

SoundResult SoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc, SoundBuffer** buffer)
{
    if (buffer == nullptr) {
        return SOUND_ERR_INVALID_PARAM;
    }
    *buffer = nullptr;
    const bool primary = (desc.flags & SOUND_BUFFER_PRIMARY) != 0;
    if (!primary) {
        if (desc.format == nullptr || desc.bufferBytes == 0 || desc.format->blockAlign == 0
            || desc.bufferBytes < desc.format->blockAlign) {
            return SOUND_ERR_INVALID_PARAM;
        }
    }
    auto* created = new SoundBuffer(this, desc);
    if (!primary && created->SetFormat(desc.format) != SOUND_OK) {
        delete created;
        return SOUND_ERR_BAD_FORMAT;
    }
    {
        std::lock_guard lock(m_lock);
        m_buffers.push_back(created);
    }
    *buffer = created;
    return SOUND_OK;
}

void SoundDevice::Forget(SoundBuffer* buffer)
{
    std::lock_guard lock(m_lock);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

void SoundDevice::Mix(std::int16_t* out, std::uint32_t frames)
{
    while (frames > 0) {
        const std::uint32_t chunk = std::min<std::uint32_t>(frames, kOutputFrames);
        std::fill_n(m_mix.data(), std::size_t(chunk) * 2, 0);
        {
            std::lock_guard lock(m_lock);
            for (SoundBuffer* buffer : m_buffers) {
                if (buffer->m_playing && !buffer->m_primary) {
                    buffer->MixInto(m_mix.data(), chunk);
                }
            }
        }
        if (out != nullptr) {
            for (std::size_t i = 0; i < std::size_t(chunk) * 2; ++i) {
                *out++ = static_cast<std::int16_t>(std::clamp(m_mix[i], -32768, 32767));
            }
        }
        frames -= chunk;
    }
}

void SoundDevice::OutputCallback(void* user, std::uint8_t* stream, int length)
{
    auto* device = static_cast<SoundDevice*>(user);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::uint32_t frames = static_cast<std::uint32_t>(length) / 4;
    if (device->m_pace == SoundPace::RealTime) {
        device->Mix(out, frames);
        return;
    }
    // One period of the driver may take several steps, and a step several periods.
    while (frames > 0) {
        const std::uint32_t taken = device->AwaitStep(frames);
        if (taken == 0) {
            std::fill_n(out, std::size_t(frames) * 2, std::int16_t(0));
            return;
        }
        device->Mix(out, taken);
        device->EndStep(taken);
        out += std::size_t(taken) * 2;
        frames -= taken;
    }
}

void SoundDevice::RunOutput(std::uint32_t frames)
{
    if (m_pace != SoundPace::Stepped) {
        return;
    }
    if (m_silent) {
        Mix(nullptr, frames);
        return;
    }
    std::unique_lock lock(m_step_lock);
    m_step_granted += frames;
    m_step_pending += frames;
    m_step_wake.notify_all();
    m_step_wake.wait(lock, [this] { return m_step_pending == 0; });
}

std::uint32_t SoundDevice::AwaitStep(std::uint32_t frames)
{
    std::unique_lock lock(m_step_lock);
    m_step_wake.wait(lock, [this] { return m_step_granted > 0 || m_step_closing; });
    if (m_step_closing) {
        return 0;
    }
    const std::uint32_t taken = std::min(frames, m_step_granted);
    m_step_granted -= taken;
    return taken;
}

void SoundDevice::EndStep(std::uint32_t frames)
{
    {
        std::lock_guard lock(m_step_lock);
        m_step_pending -= frames;
    }
    m_step_wake.notify_all();
}

// The cursors follow the engine's clock, so a test that replaces it decides how far they go.
void SoundDevice::RunSilentClock(std::int64_t start)
{
    const auto frequency = std::uint64_t(QueryPerformanceFrequency());
    std::uint64_t mixed = 0;
    std::unique_lock wait(m_clock_lock);
    while (!m_clock_wake.wait_for(wait, kSilentTick, [this] { return m_clock_stop; })) {
        const auto elapsed = std::uint64_t(std::max<std::int64_t>(0, QueryPerformanceCounter() - start));
        // In two parts, so that days of nanoseconds times the rate stay within 64 bits.
        const std::uint64_t due
            = elapsed / frequency * SOUND_OUTPUT_RATE + elapsed % frequency * SOUND_OUTPUT_RATE / frequency;
        if (due > mixed) {
            wait.unlock();
            Mix(nullptr, static_cast<std::uint32_t>(due - mixed));
            wait.lock();
            mixed = due;
        }
    }
}

} // namespace platform
