/*
 * Checks that sound resources get a working decoder from a folder or a pack file, and lose it with
 * their last reference. SoundFolder writes a short WAV effect and a large Ogg track, AddGroup
 * makes them known to the resource manager, and cResourcePtr loads them by name. ExpectBothPlay
 * then decodes both, so folder and pack are held to the same results. The tests share one manager
 * instance and its groups, which is why resource names carry a tag for each test.
 */
#include "engine/sound/cSoundResource.h"

#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePtr.h"
#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kAmplitude = 12000.0;
constexpr std::uint32_t kTrackSeconds = 10;

// A folder group with a short effect and a track too large to be compressed in a pack, named
// after the test so that every test has its own resource names.
struct SoundFolder {
    std::string root;
    std::string effect;
    std::string track;

    // The names use backslashes and no extension, and the effect's differs in case from its file
    // Beep.WAV, so loading it also checks that lookup ignores both case and extension.
    explicit SoundFolder(const std::string& tag)
        : root(testsupport::MakeTempDir("sounds-" + tag))
        , effect("audio\\" + tag + "\\beep")
        , track("audio\\" + tag + "\\theme")
    {
        testsupport::WriteFile(
            root + "/audio/" + tag + "/Beep.WAV", soundgen::MakeWav(soundgen::Tone(440.0, kAmplitude, 0.2, 2)));
        // White-ish noise does not compress in Vorbis either: a few seconds pass 500000 bytes.
        soundgen::Pcm noise = soundgen::Tone(220.0, kAmplitude, kTrackSeconds, 2);
        // A fixed seed gives the same noise, and so the same file contents to encode, on each run.
        std::uint32_t state = 12345;
        for (auto& sample : noise.samples) {
            state = state * 1664525u + 1013904223u;
            // The halved tone stays within 6000 and the quartered noise within 8192, so their sum
            // of at most 14192 fits 16 bits without clipping.
            sample = static_cast<std::int16_t>(sample / 2 + static_cast<std::int16_t>(state >> 16) / 4);
        }
        testsupport::WriteFile(root + "/audio/" + tag + "/theme.ogg", soundgen::EncodeOgg(noise, 1.0f));
    }
};

std::vector<std::int16_t> ReadFrames(cSoundDecoder& decoder, std::uint32_t frames)
{
    sSoundCursor cursor;
    decoder.StartCursor(cursor);
    // Two samples, or 4 bytes, per frame: this holds only for stereo sounds, which both files of
    // SoundFolder are.
    std::vector<std::int16_t> pcm(frames * 2);
    pcm.resize(decoder.Read(cursor, pcm.data(), frames * 4) / 2);
    return pcm;
}

class cSoundResourceTest : public testing::Test
{
protected:
    // Runs before the test body, so the sound type is registered by the time a group is added.
    void SetUp() override { RegisterSoundResourceType(cResourceManager::Instance()); }
};

// A failed ASSERT here returns from this helper only; the calling test carries on.
void ExpectBothPlay(const SoundFolder& folder)
{
    cResourcePtr<cSoundResource> effect(folder.effect);
    ASSERT_TRUE(effect);
    ASSERT_NE(effect->GetDecoder(), nullptr);
    EXPECT_EQ(effect->GetDecoder()->GetByteLength(), 8820u * 4);
    const auto beep = ReadFrames(*effect->GetDecoder(), 8820);
    // The effect has 0.2 * 44100 = 8820 frames, so the window from 1000 to 5410 lies inside it,
    // and its 4410 frames are 44 whole cycles of 440 Hz.
    EXPECT_NEAR(testsupport::ToneLevel(beep, 0, 1000, 4410, 440.0), kAmplitude, 100.0);

    cResourcePtr<cSoundResource> track(folder.track);
    ASSERT_TRUE(track);
    ASSERT_NE(track->GetDecoder(), nullptr);
    EXPECT_EQ(track->GetDecoder()->GetByteLength(), kTrackSeconds * 44100 * 4);
    const auto theme = ReadFrames(*track->GetDecoder(), 44100);
    EXPECT_EQ(theme.size(), 44100u * 2);
    // The tone was halved before the noise was added, so about 6000 is expected; a limit of 3000
    // leaves room for noise and encoding loss.
    EXPECT_GT(testsupport::ToneLevel(theme, 0, 1000, 8820, 220.0), kAmplitude / 4);
}

TEST_F(cSoundResourceTest, SoundsPlayFromAFolder)
{
    SoundFolder folder("folder");
    cResourceManager::Instance()->AddGroup(folder.root);
    ExpectBothPlay(folder);
}

TEST_F(cSoundResourceTest, CompressedPackEntriesLoadIntoMemoryAndStoredOnesStream)
{
    SoundFolder folder("pack");
    cResourceManager* manager = cResourceManager::Instance();
    manager->AddGroup(folder.root);
    {
        cResourcePtr<cSoundResource> track(folder.track);
        ASSERT_TRUE(track);
        // Guards the fixture too: a track below kStreamedSize would not exercise the stored,
        // streamed case in the pack.
        EXPECT_GE(track->GetDataSource().GetSize(), cSoundResource::kStreamedSize);
        EXPECT_FALSE(track->CanCompress());
        cResourcePtr<cSoundResource> effect(folder.effect);
        EXPECT_TRUE(effect->CanCompress());
    }
    const std::string pack = testsupport::MakeTempDir("pack-file") + "/sounds";
    ASSERT_TRUE(manager->WritePackFile(folder.root, pack, ARCHIVE_DEFAULT_METHOD));
    // The pack's resources replace the folder's under the same names.
    manager->AddGroup(pack);
    {
        cResourcePtr<cSoundResource> effect(folder.effect);
        cResourcePtr<cSoundResource> track(folder.track);
        ASSERT_TRUE(effect);
        ASSERT_TRUE(track);
        EXPECT_TRUE(effect->GetDataSource().IsPackEntry());
        // An entry's method names its compression, so a non-empty one marks the compressed effect
        // and an empty one the stored track.
        EXPECT_FALSE(effect->GetDataSource().GetMethod().empty());
        EXPECT_TRUE(track->GetDataSource().IsPackEntry());
        EXPECT_TRUE(track->GetDataSource().GetMethod().empty());
    }
    ExpectBothPlay(folder);
}

TEST_F(cSoundResourceTest, BytesNoDecoderTakesLeaveTheSoundSilent)
{
    const std::string root = testsupport::MakeTempDir("not-sounds");
    testsupport::WriteFile(root + "/audio/odd/noise.wav", "RIFF\x04\0\0\0WAVE and nothing a player could use");
    testsupport::WriteFile(root + "/audio/odd/empty.ogg", "");
    cResourceManager::Instance()->AddGroup(root);
    for (const char* name : { "audio\\odd\\noise", "audio\\odd\\empty" }) {
        cResourcePtr<cSoundResource> sound(name);
        // The resource itself must still load; only its decoder is missing.
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(sound->GetDecoder(), nullptr) << name;
    }
}

TEST_F(cSoundResourceTest, LastReleaseFreesTheDecoder)
{
    SoundFolder folder("release");
    cResourceManager::Instance()->AddGroup(folder.root);
    cSoundResource* resource = nullptr;
    {
        cResourcePtr<cSoundResource> effect(folder.effect);
        // The raw pointer holds no reference, so leaving the block is the last release. The
        // resource object stays with the manager and can still be asked for its decoder.
        resource = effect.Get();
        EXPECT_NE(resource->GetDecoder(), nullptr);
    }
    EXPECT_EQ(resource->GetDecoder(), nullptr);
}

} // namespace
