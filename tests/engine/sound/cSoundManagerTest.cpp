#include "engine/sound/cSoundManager.h"

#include "engine/core/cConfig.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundInstance.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr double kAmplitude = 12000.0;

class cSoundManagerTest : public soundtest::MixerTest
{
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        // Names of their own per test: groups stay open for the whole process.
        const std::string tag = testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string root = testsupport::MakeTempDir("manager-" + tag);
        testsupport::WriteFile(
            root + "/audio/" + tag + "/beep.wav", soundgen::MakeWav(soundgen::Tone(440.0, kAmplitude, 0.2, 1)));
        testsupport::WriteFile(
            root + "/audio/" + tag + "/hum.wav", soundgen::MakeWav(soundgen::Tone(660.0, kAmplitude, 0.2, 1)));
        testsupport::WriteFile(root + "/audio/" + tag + "/theme.ogg",
            soundgen::EncodeOgg(soundgen::Tone(220.0, kAmplitude, 4.0, 2), 0.4f));
        cResourceManager::Instance()->AddGroup(root);
        m_beep.Load("audio\\" + tag + "\\beep");
        m_hum.Load("audio\\" + tag + "\\hum");
        m_theme.Load("audio\\" + tag + "\\theme");
        ASSERT_TRUE(m_beep && m_hum && m_theme);
        m_manager = cSoundManager::CreateInstance();
    }

    void TearDown() override
    {
        delete m_manager;
        MixerTest::TearDown();
    }

    // Output and passes of the refill until no sound channel plays any more; false when one
    // still plays after ten seconds of output.
    bool PlayOut()
    {
        return RunPasses(50, [this] {
            for (cSoundChannel* channel : m_mixer->GetSoundChannels()) {
                if (!channel->IsStopped()) {
                    return false;
                }
            }
            return true;
        });
    }

    struct Levels {
        double effect { 0.0 };
        double track { 0.0 };
    };

    // The theme as music, then the hum as a looping effect once the theme has faded in, both
    // from the first frame of output; the levels of both where the effect is loudest, a window
    // that lies wholly inside both sounds.
    Levels PlayTrackAndEffect()
    {
        m_mixer->PlayMusic(m_theme);
        m_mixer->StreamPass(1.5f);
        m_manager->Play(m_hum, SoundLoop::Loop);
        PlayFrames(20000);
        CloseMixer();

        const auto out = Output();
        const std::size_t window = 4410;
        Levels levels;
        std::size_t at = 0;
        // The driver may write silence before the first frame of output.
        for (std::size_t start = testsupport::FirstLoudFrame(out); start + window <= out.size() / 2; start += window) {
            const double level = testsupport::ToneLevel(out, 0, start, window, 660.0);
            if (level > levels.effect) {
                levels.effect = level;
                at = start;
            }
        }
        levels.track = testsupport::ToneLevel(out, 0, at, window, 220.0);
        return levels;
    }

    cResourcePtr<cSoundResource> m_beep;
    cResourcePtr<cSoundResource> m_hum;
    cResourcePtr<cSoundResource> m_theme;
    cSoundManager* m_manager { nullptr };
};

TEST_F(cSoundManagerTest, StopSilencesEveryInstanceAndUpdatePurgesThem)
{
    m_manager->Play(m_beep, SoundLoop::Loop);
    m_manager->Play(m_beep, SoundLoop::Loop);
    m_manager->Play(m_hum, SoundLoop::Loop);
    EXPECT_EQ(m_manager->GetInstanceCount(), 3u);
    EXPECT_EQ(m_mixer->GetSoundChannels().size(), 3u);

    m_manager->Stop(m_beep);
    EXPECT_EQ(m_mixer->GetSoundChannels().size(), 1u);
    // Stopped, but still listed until the next update.
    EXPECT_TRUE(m_manager->IsPlaying(m_beep));
    m_manager->Update();
    EXPECT_FALSE(m_manager->IsPlaying(m_beep));
    EXPECT_TRUE(m_manager->IsPlaying(m_hum));
    EXPECT_EQ(m_manager->GetInstanceCount(), 1u);

    // Looping, it stays through output, passes and updates.
    for (int i = 0; i < 5; ++i) {
        PlayFrames(kPassFrames);
        m_mixer->StreamPass(0.2f);
        m_mixer->Update(0.2f);
        m_manager->Update();
    }
    EXPECT_TRUE(m_manager->IsPlaying(m_hum));
    m_manager->Stop(m_hum);
    m_manager->Update();
    EXPECT_EQ(m_manager->GetInstanceCount(), 0u);
    EXPECT_TRUE(m_mixer->GetSoundChannels().empty());
}

TEST_F(cSoundManagerTest, FinishedSoundIsPurgedAfterItsChannelStops)
{
    m_manager->Play(m_beep, SoundLoop::Once);
    m_manager->Update();
    EXPECT_TRUE(m_manager->IsPlaying(m_beep));
    ASSERT_TRUE(PlayOut());
    m_mixer->Update(0.0f);
    m_manager->Update();
    EXPECT_FALSE(m_manager->IsPlaying(m_beep));
    EXPECT_EQ(m_manager->GetInstanceCount(), 0u);
    EXPECT_TRUE(m_mixer->GetSoundChannels().empty());
}

TEST_F(cSoundManagerTest, RequestWithoutAFreeBufferIsDroppedAtTheNextUpdate)
{
    std::vector<cSoundChannel*> taken;
    while (cSoundChannel* channel = m_mixer->CreateChannel(nullptr, m_hum, ChannelKind::Sound)) {
        taken.push_back(channel);
    }
    m_manager->Play(m_beep, SoundLoop::Loop);
    EXPECT_EQ(m_manager->GetInstanceCount(), 1u);
    EXPECT_TRUE(m_manager->IsPlaying(m_beep));
    m_manager->Update();
    EXPECT_EQ(m_manager->GetInstanceCount(), 0u);
    for (cSoundChannel* channel : taken) {
        m_mixer->DestroyChannel(channel);
    }
}

TEST_F(cSoundManagerTest, ChannelsKeepTheirSoundLoadedAfterEveryOtherHolderLetsGo)
{
    cSoundResource* theme = m_theme.Get();
    cSoundResource* beep = m_beep.Get();
    m_mixer->PlayMusic(m_theme);
    m_manager->Play(m_beep, SoundLoop::Loop);
    m_theme.Reset();
    m_beep.Reset();
    EXPECT_NE(theme->GetDecoder(), nullptr);
    EXPECT_NE(beep->GetDecoder(), nullptr);
    // The track keeps streaming while it fades out.
    m_mixer->FadeOutMusic();
    m_mixer->StreamPass(1.0f);
    m_mixer->StreamPass(0.4f);
    EXPECT_NE(theme->GetDecoder(), nullptr);
    m_mixer->StreamPass(0.2f);
    m_mixer->Update(0.0f);
    EXPECT_EQ(theme->GetDecoder(), nullptr);
    delete m_manager;
    m_manager = nullptr;
    EXPECT_EQ(beep->GetDecoder(), nullptr);
}

TEST_F(cSoundManagerTest, TrackAndEffectComeOutMixedAtTheirVolumes)
{
    m_mixer->SetMusicVolume(100);
    m_mixer->SetSoundVolume(80);
    const Levels levels = PlayTrackAndEffect();
    EXPECT_NEAR(levels.effect, kAmplitude * soundtest::GainOf(0.8f), 80.0);
    EXPECT_NEAR(levels.track, kAmplitude, 300.0);
}

// The volumes as the configuration file gives them: the mixer made after they are read plays
// the track and the effect each at its own.
TEST_F(cSoundManagerTest, TrackAndEffectComeOutAtTheConfiguredVolumes)
{
    CloseMixer();
    cConfig::Instance()->SetValue("music_volume", "0.8");
    cConfig::Instance()->SetValue("sound_volume", "0.9");
    cSoundSystem::SetPassMode(MixerPasses::Manual);
    m_mixer = cSoundSystem::CreateInstance();
    cSoundSystem::SetPassMode(MixerPasses::Thread);
    EXPECT_FLOAT_EQ(m_mixer->GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(m_mixer->GetSoundVolume(), 0.9f);

    const Levels levels = PlayTrackAndEffect();
    cConfig::Instance()->SetValue("music_volume", "1.0");
    cConfig::Instance()->SetValue("sound_volume", "1.0");
    EXPECT_NEAR(levels.effect, kAmplitude * soundtest::GainOf(0.9f), 80.0);
    EXPECT_NEAR(levels.track, kAmplitude * soundtest::GainOf(0.8f), 150.0);
}

} // namespace
