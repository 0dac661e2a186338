#pragma once

// Decoders over sounds made in memory, and a mixer fixture, for the sound tests.

#include "engine/core/cMemoryStream.h"
#include "engine/sound/cOggDecoder.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cWavDecoder.h"
#include "tests/support/DiskAudio.h"
#include "tools/SoundSynth.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
// runs the refill passes and the device's output itself, so what comes out does not depend on
// how busy the machine is.
class MixerTest : public testing::Test
{
protected:
    // Output frames in one pass of the mixer's thread.
    static constexpr std::uint32_t kPassFrames = 44100 * cSoundSystem::kPassMilliseconds / 1000;

    explicit MixerTest(MixerPasses passes = MixerPasses::Manual)
        : m_passes(passes)
    {}

    void SetUp() override
    {
        m_output = std::make_unique<testsupport::DiskAudioFile>(
            testing::UnitTest::GetInstance()->current_test_info()->name());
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

    // The device plays the next `frames` frames of output.
    void PlayFrames(std::uint32_t frames) { m_mixer->GetDevice().RunOutput(frames); }

    // What the mixer's thread and the device do in real time: the device plays one pass's
    // worth, then a pass refills what it played. Runs `passes` of them, or fewer when `done`
    // holds first; false when it never held.
    template <typename Done>
    bool RunPasses(int passes, Done done)
    {
        for (int pass = 0; pass < passes; ++pass) {
            if (done()) {
                return true;
            }
            PlayFrames(kPassFrames);
            m_mixer->StreamPass(float(cSoundSystem::kPassMilliseconds) / 1000.0f);
        }
        return done();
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
