#pragma once

// Decoders over sounds made in memory, and a mixer fixture, for the sound tests.

#include "engine/core/cMemoryStream.h"
#include "engine/sound/cOggDecoder.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cWavDecoder.h"
#include "tests/support/DiskAudio.h"
#include "tools/SoundSynth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace soundtest {

// The gain of a channel volume as the device applies it.
inline double GainOf(float volume)
{
    return platform::SoundVolumeToGain(cSoundChannel::VolumeToAttenuation(volume));
}

inline std::unique_ptr<cStream> StreamOf(const std::string& bytes)
{
    auto stream = std::make_unique<cMemoryStream>();
    stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream->Seek(0, SEEK_FROM_START);
    return stream;
}

inline std::unique_ptr<cSoundDecoder> WavDecoder(const soundgen::Pcm& pcm)
{
    auto stream = StreamOf(soundgen::MakeWav(pcm));
    return std::unique_ptr<cSoundDecoder>(cWavDecoder::Probe(stream));
}

inline std::unique_ptr<cSoundDecoder> OggDecoder(const soundgen::Pcm& pcm)
{
    auto stream = StreamOf(soundgen::EncodeOgg(pcm, 0.4f));
    return std::unique_ptr<cSoundDecoder>(cOggDecoder::Probe(stream));
}

// A fresh mixer per test, writing to its own output file. With MixerPasses::Manual the test
// runs the refill passes itself.
class MixerTest : public testing::Test
{
protected:
    explicit MixerTest(MixerPasses passes = MixerPasses::Manual)
        : m_passes(passes)
    {
    }

    void SetUp() override
    {
        m_output = std::make_unique<testsupport::DiskAudioFile>(testing::UnitTest::GetInstance()->current_test_info()->name());
        cSoundSystem::SetPassMode(m_passes);
        m_mixer = cSoundSystem::CreateInstance();
        cSoundSystem::SetPassMode(MixerPasses::Thread);
    }

    void TearDown() override { CloseMixer(); }

    // Deletes the mixer, which closes the output file.
    void CloseMixer()
    {
        delete m_mixer;
        m_mixer = nullptr;
    }

    std::vector<std::int16_t> Output() const { return m_output->Samples(); }

    static std::int32_t VolumeOf(cSoundChannel* channel)
    {
        std::int32_t volume = 1;
        channel->GetBuffer()->GetVolume(&volume);
        return volume;
    }

    // Waits until the device has played at least `bytes` of the channel's ring, however
    // loaded the machine is.
    static void WaitUntilPlayed(cSoundChannel* channel, std::uint32_t bytes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::uint32_t position = 0;
        while (position < bytes && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            channel->GetBuffer()->GetCurrentPosition(&position, nullptr);
        }
    }

    static bool BufferPlays(cSoundChannel* channel)
    {
        std::uint32_t status = 0;
        channel->GetBuffer()->GetStatus(&status);
        return (status & platform::SOUND_STATUS_PLAYING) != 0;
    }

    MixerPasses m_passes;
    std::unique_ptr<testsupport::DiskAudioFile> m_output;
    cSoundSystem* m_mixer { nullptr };
};

} // namespace soundtest
