#include "engine/sound/cSoundSystem.h"

#include "engine/core/cConfig.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tests/support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using soundtest::GainOf;
using soundtest::MixerTest;

constexpr double kToneAmplitude = 12000.0;

class cSoundSystemTest : public MixerTest
{
};

TEST_F(cSoundSystemTest, MusicVolumeReachesEveryTrackBuffer)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    m_mixer->PlayMusicDecoder(decoder.get());
    m_mixer->StreamPass(2.0f);
    cSoundChannel* track = m_mixer->GetMusicChannels().back();
    for (int percent : { 0, 97, 50, 3, 2, 100 }) {
        m_mixer->SetMusicVolume(percent);
        EXPECT_EQ(VolumeOf(track), cSoundChannel::VolumeToAttenuation(float(percent) / 100.0f)) << percent;
    }
    m_mixer->SetMusicVolume(250);
    EXPECT_EQ(m_mixer->GetMusicVolume(), 1.0f);
}

TEST_F(cSoundSystemTest, PoolRefusesTheFiftyFirstSoundUntilOneIsDeleted)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.1, 2));
    // Buffers are made as sounds first need them, and a deleted sound's buffer serves again.
    EXPECT_EQ(m_mixer->GetDevice().GetMadeBufferCount(), 0u);
    m_mixer->DestroyChannel(m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound));
    EXPECT_EQ(m_mixer->GetDevice().GetMadeBufferCount(), 1u);
    std::vector<cSoundChannel*> channels;
    for (std::uint32_t i = 0; i < cDirectSound::kPoolSize; ++i) {
        channels.push_back(m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound));
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    EXPECT_EQ(m_mixer->GetDevice().GetMadeBufferCount(), cDirectSound::kPoolSize);
    EXPECT_EQ(m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound), nullptr);
    EXPECT_EQ(m_mixer->CreateChannel(nullptr, nullptr, ChannelKind::Sound), nullptr);
    m_mixer->DestroyChannel(channels[17]);
    cSoundChannel* again = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_mixer->GetSoundChannels().size(), cDirectSound::kPoolSize);
    EXPECT_EQ(m_mixer->GetDevice().GetMadeBufferCount(), cDirectSound::kPoolSize);
}

TEST_F(cSoundSystemTest, TracksCrossFadeOverOneAndAHalfSeconds)
{
    auto first = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    auto second = soundtest::WavDecoder(soundgen::Tone(660.0, kToneAmplitude, 0.5, 2));
    m_mixer->PlayMusicDecoder(first.get());
    cSoundChannel* a = m_mixer->GetMusicChannels().back();
    EXPECT_EQ(VolumeOf(a), -10000);
    EXPECT_EQ(a->GetState(), ChannelState::FadingIn);
    m_mixer->StreamPass(0.75f);
    EXPECT_EQ(VolumeOf(a), -2500);
    m_mixer->StreamPass(0.75f);
    EXPECT_EQ(VolumeOf(a), 0);
    EXPECT_TRUE(a->IsPlaying());

    // Asking again for the track that plays changes nothing.
    m_mixer->PlayMusicDecoder(first.get());
    EXPECT_EQ(m_mixer->GetMusicChannels().size(), 1u);

    m_mixer->PlayMusicDecoder(second.get());
    cSoundChannel* b = m_mixer->GetMusicChannels().back();
    ASSERT_NE(a, b);
    m_mixer->StreamPass(0.0f);
    EXPECT_EQ(VolumeOf(a), 0);
    EXPECT_EQ(VolumeOf(b), -10000);
    m_mixer->StreamPass(0.75f);
    EXPECT_EQ(VolumeOf(a), -2500);
    EXPECT_EQ(VolumeOf(b), -2500);
    m_mixer->StreamPass(0.75f);
    EXPECT_TRUE(a->IsStopped());
    EXPECT_FALSE(BufferPlays(a));
    EXPECT_EQ(VolumeOf(b), 0);

    // The stopped track goes, and its buffer is free again.
    m_mixer->Update(0.0f);
    ASSERT_EQ(m_mixer->GetMusicChannels().size(), 1u);
    EXPECT_EQ(m_mixer->GetMusicChannels().front(), b);
    std::vector<cSoundChannel*> sounds;
    while (cSoundChannel* channel = m_mixer->CreateChannel(nullptr, first.get(), ChannelKind::Sound)) {
        sounds.push_back(channel);
    }
    EXPECT_EQ(sounds.size(), cDirectSound::kPoolSize - 1);
}

TEST_F(cSoundSystemTest, FadeOutMusicStopsTheLastTrack)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    m_mixer->FadeOutMusic();
    m_mixer->PlayMusicDecoder(decoder.get());
    m_mixer->StreamPass(1.5f);
    m_mixer->FadeOutMusic();
    m_mixer->StreamPass(1.0f);
    EXPECT_FALSE(m_mixer->GetMusicChannels().front()->IsStopped());
    m_mixer->StreamPass(0.5f);
    m_mixer->Update(0.0f);
    EXPECT_TRUE(m_mixer->GetMusicChannels().empty());
}

TEST_F(cSoundSystemTest, DeactivationStopsEveryBufferAndReactivationRestartsThose)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    m_mixer->PlayMusicDecoder(decoder.get());
    cSoundChannel* track = m_mixer->GetMusicChannels().back();
    cSoundChannel* playing = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    cSoundChannel* idle = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    playing->SetLoop(true);
    playing->Play(false);

    m_mixer->OnActivate(false);
    EXPECT_FALSE(BufferPlays(track));
    EXPECT_FALSE(BufferPlays(playing));
    // No frame runs while inactive, but a late one must not take a paused sound for finished.
    m_mixer->Update(0.0f);
    EXPECT_EQ(playing->GetState(), ChannelState::Playing);

    m_mixer->OnActivate(true);
    EXPECT_TRUE(BufferPlays(track));
    EXPECT_TRUE(BufferPlays(playing));
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(BufferPlays(idle));
    EXPECT_EQ(track->GetState(), ChannelState::FadingIn);
}

// Fades go on while the application is inactive: a track that finished fading out meanwhile
// stays silent when the application comes back, and the next frame deletes it.
TEST_F(cSoundSystemTest, TrackThatFadedOutWhileInactiveStaysSilentOnReactivation)
{
    auto first = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    auto second = soundtest::WavDecoder(soundgen::Tone(660.0, kToneAmplitude, 0.5, 2));
    m_mixer->PlayMusicDecoder(first.get());
    m_mixer->StreamPass(1.5f);
    cSoundChannel* old = m_mixer->GetMusicChannels().back();
    m_mixer->PlayMusicDecoder(second.get());
    cSoundChannel* current = m_mixer->GetMusicChannels().back();

    m_mixer->OnActivate(false);
    m_mixer->StreamPass(1.5f);
    EXPECT_TRUE(old->IsStopped());
    m_mixer->OnActivate(true);
    EXPECT_FALSE(BufferPlays(old));
    EXPECT_TRUE(BufferPlays(current));

    m_mixer->Update(0.0f);
    ASSERT_EQ(m_mixer->GetMusicChannels().size(), 1u);
    EXPECT_EQ(m_mixer->GetMusicChannels().front(), current);
}

TEST_F(cSoundSystemTest, ShortSoundStopsAfterItsLengthAndTheRestOfTheRingIsSilence)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.25, 2));
    cSoundChannel* channel = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    ASSERT_NE(channel, nullptr);
    channel->Play(false);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_TRUE(RunPasses(50, [channel] { return channel->IsStopped(); }));
    EXPECT_FALSE(BufferPlays(channel));
    m_mixer->DestroyChannel(channel);
    CloseMixer();

    // Between repeats of the ring the output is silent: the tone never stands longer than
    // itself.
    const auto out = Output();
    const std::size_t first = testsupport::FirstLoudFrame(out);
    ASSERT_LT(first, out.size() / 2);
    const auto tone = testsupport::MeasureTone(
        std::vector<std::int16_t>(out.begin() + 2 * first, out.begin() + 2 * std::min(first + 44100, out.size() / 2)),
        0);
    EXPECT_NEAR(double(tone.frames), 44100 * 0.25, 50.0);
}

TEST_F(cSoundSystemTest, EffectComesOutAtItsVolumeAndFrequency)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.5, 2));
    m_mixer->SetSoundVolume(80);
    cSoundChannel* channel = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    channel->Play(false);
    PlayFrames(15000);
    CloseMixer();

    const auto out = Output();
    const std::size_t first = testsupport::FirstLoudFrame(out);
    ASSERT_LT(first, out.size() / 2);
    // A stretch inside the tone, clear of its fade-in.
    const std::size_t start = first + 1000;
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(testsupport::ToneLevel(out, side, start, 8820, 440.0), kToneAmplitude * GainOf(0.8f), 60.0);
        EXPECT_LT(testsupport::ToneLevel(out, side, start, 8820, 660.0), 100.0);
    }
}

TEST_F(cSoundSystemTest, VolumeZeroIsSilent)
{
    auto decoder = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.2, 2));
    m_mixer->SetSoundVolume(0);
    cSoundChannel* channel = m_mixer->CreateChannel(nullptr, decoder.get(), ChannelKind::Sound);
    channel->Play(false);
    PlayFrames(44100);
    CloseMixer();
    const auto out = Output();
    EXPECT_GE(out.size(), 44100u * 2);
    EXPECT_EQ(testsupport::LoudFrames(out, 0), 0u);
}

TEST_F(cSoundSystemTest, LongTrackStreamsAcrossSeveralPasses)
{
    // Ten seconds of Ogg: more than three rings' worth, so it cannot be queued at once.
    auto decoder = soundtest::OggDecoder(soundgen::Tone(220.0, kToneAmplitude, 10.0, 2));
    ASSERT_NE(decoder, nullptr);
    m_mixer->PlayMusicDecoder(decoder.get());
    cSoundChannel* track = m_mixer->GetMusicChannels().back();
    const std::uint64_t ringFrames = cDirectSound::kBufferBytes / 4;
    const std::uint64_t trackFrames = decoder->GetByteLength() / 4;
    EXPECT_EQ(track->GetCursor().position, ringFrames);
    // The track loops, so its cursor may wrap: count how far it went.
    std::uint64_t decoded = track->GetCursor().position;
    std::uint64_t previous = decoded;
    // Past the fade-in as well, so that the track is heard at full volume.
    for (int pass = 0; pass < 40 && (pass < 10 || decoded < 3 * ringFrames); ++pass) {
        PlayFrames(kPassFrames);
        m_mixer->StreamPass(0.2f);
        const std::uint64_t position = track->GetCursor().position;
        decoded += (position + trackFrames - previous) % trackFrames;
        previous = position;
    }
    EXPECT_GE(decoded, 3 * ringFrames);
    EXPECT_FALSE(track->IsStopped());
    EXPECT_TRUE(BufferPlays(track));
    CloseMixer();
    const auto out = Output();
    const std::size_t first = testsupport::FirstLoudFrame(out, 500);
    ASSERT_LT(first, out.size() / 2);
}

TEST(cSoundSystemConfigTest, StoredVolumeRoundsToNearestAndStaysInRange)
{
    struct Case {
        const char* stored;
        int percent;
    };
    const Case cases[]
        = { { "0.7", 70 }, { "0.690000", 69 }, { "0.29", 29 }, { "1.5", 100 }, { "-1", 0 }, { "junk", 0 },
              // Past the range of a rounded long: clamped first, never wrapped to 0.
              { "inf", 100 }, { "1e17", 100 }, { "3.4e38", 100 }, { "nan", 0 }, { "-inf", 0 } };
    const testsupport::DiskAudioFile output("config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        cConfig::Instance()->SetValue("sound_volume", c.stored);
        cSoundSystem::SetPassMode(MixerPasses::Manual);
        cSoundSystem* mixer = cSoundSystem::CreateInstance();
        cSoundSystem::SetPassMode(MixerPasses::Thread);
        EXPECT_EQ(cSoundSystem::VolumeToPercent(mixer->GetSoundVolume()), c.percent);
        // What the mixer stores reads back as the same percent: saves do not drift.
        const std::string saved = cConfig::Instance()->GetValue("sound_volume");
        delete mixer;
        EXPECT_EQ(cConfig::Instance()->GetValue("sound_volume"), saved);
        cConfig::Instance()->SetValue("sound_volume", saved);
        mixer = cSoundSystem::CreateInstance();
        EXPECT_EQ(cSoundSystem::VolumeToPercent(mixer->GetSoundVolume()), c.percent);
        delete mixer;
    }
}

class cSoundSystemThreadTest : public MixerTest
{
protected:
    cSoundSystemThreadTest()
        : MixerTest(MixerPasses::Thread)
    {}

    // The thread's passes measure time on this clock, which moves only with the test's rounds,
    // so the fade takes the same rounds however seldom the thread gets to run.
    testsupport::FakeTimeSource m_clock;
};

TEST_F(cSoundSystemThreadTest, TheThreadFadesInAndStreamsWhileTheMainThreadChangesChannels)
{
    auto track = soundtest::OggDecoder(soundgen::Tone(220.0, kToneAmplitude, 4.0, 2));
    auto effect = soundtest::WavDecoder(soundgen::Tone(440.0, kToneAmplitude, 0.05, 1));
    m_mixer->PlayMusicDecoder(track.get());
    cSoundChannel* music = m_mixer->GetMusicChannels().back();
    // The main thread's own work meanwhile: effects come and go, volumes change. Each round is
    // 10 ms on the thread's clock, so the fade is over after 150 of them.
    for (int round = 0; round < 160; ++round) {
        cSoundChannel* sound = m_mixer->CreateChannel(nullptr, effect.get(), ChannelKind::Sound);
        if (sound != nullptr) {
            sound->Play(false);
        }
        m_mixer->SetSoundVolume(round % 100);
        m_mixer->SetMusicVolume(100 - round % 10);
        m_mixer->Update(0.01f);
        if (sound != nullptr && round % 2 == 0) {
            m_mixer->DestroyChannel(sound);
        }
        m_mixer->OnActivate(round % 7 != 0);
        m_clock.AdvanceMs(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_mixer->OnActivate(true);
    // The thread's next pass, whenever it comes, finds the fade over; a minute without one is
    // a thread that stopped.
    for (int waited = 0; waited < 60000 && music->GetState() != ChannelState::Playing; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(music->GetState(), ChannelState::Playing);
    EXPECT_GT(music->GetCursor().position, 0u);
}

} // namespace
