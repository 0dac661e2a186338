/*
 * Plays generated PCM through sound devices and checks the outcome in two ways: by measuring the
 * samples collected by a DiskAudioFile, and by reading a buffer's play cursor. A device created
 * without a pace runs on by itself, so its tests poll with a deadline; one created with
 * SoundPace::Stepped moves as far as RunOutput tells it, so its cursor can be compared at once.
 * Pcm, MakeBuffer and Fill prepare a buffer, and PlayOnce wraps the whole path for tests that need
 * just the samples. Cursors count bytes: in 16-bit stereo at 44100 Hz a frame is 4 bytes and a
 * second 176400.
 */
#include "platform/SoundDevice.h"

#include "tests/support/DiskAudio.h"
#include "tests/support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace platform;
using testsupport::DiskAudioFile;

// The last two fields follow from the others and must agree with them: 2 channels of 16 bits give
// a blockAlign of 4 and, at 44100 Hz, 176400 bytes a second.
WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

// The description points at the caller's format, which stays alive during the call. A failed
// creation is recorded but does not end the test, as a function with a result cannot use ASSERT.
SoundBuffer* MakeBuffer(SoundDevice* device, const WaveFormat& format, std::uint32_t bytes)
{
    SoundBufferDesc desc;
    desc.flags = SOUND_BUFFER_CTRL_VOLUME | SOUND_BUFFER_POSITION2 | SOUND_BUFFER_GLOBAL_FOCUS;
    desc.bufferBytes = bytes;
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), SOUND_OK);
    return buffer;
}

// The bytes must fit the buffer. A lock from offset 0 then does not wrap, so the first region
// holds everything and the second needs no copy. A failed ASSERT leaves this helper only, not the
// calling test.
void Fill(SoundBuffer* buffer, const std::vector<std::uint8_t>& bytes)
{
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, static_cast<std::uint32_t>(bytes.size()), &first, &firstBytes, &second, &secondBytes, 0),
        SOUND_OK);
    ASSERT_EQ(firstBytes, bytes.size());
    std::memcpy(first, bytes.data(), firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), SOUND_OK);
}

// Polls the status for up to 20 seconds of real time and gives false when the buffer is still
// playing by then, so a stuck output fails a test instead of hanging it.
bool WaitUntilStopped(SoundBuffer* buffer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint32_t status = SOUND_STATUS_PLAYING;
    while (std::chrono::steady_clock::now() < deadline) {
        buffer->GetStatus(&status);
        if ((status & SOUND_STATUS_PLAYING) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Plays `pcm` once at `volume` on a fresh device and returns what came out.
std::vector<std::int16_t> PlayOnce(
    const std::string& name, const WaveFormat& format, const std::vector<std::uint8_t>& pcm, std::int32_t volume)
{
    // The file stands before the device opens its output and is read only after the device is
    // released, when the output is complete.
    DiskAudioFile file(name);
    SoundDevice* device = nullptr;
    EXPECT_EQ(SoundDevice::Create(&device), SOUND_OK);
    EXPECT_FALSE(device->IsSilent()) << device->SilentReason();
    SoundBuffer* buffer = MakeBuffer(device, format, static_cast<std::uint32_t>(pcm.size()));
    Fill(buffer, pcm);
    EXPECT_EQ(buffer->SetVolume(volume), SOUND_OK);
    EXPECT_EQ(buffer->Play(0, 0, 0), SOUND_OK);
    EXPECT_TRUE(WaitUntilStopped(buffer));
    device->Release();
    return file.Samples();
}

TEST(SoundDeviceTest, ToneComesOutAtItsLevelAndFrequency)
{
    // A quarter of a second, 11025 frames. The root mean square of a sine is its peak over the
    // square root of 2, here 10000 / 1.414, about 7071.
    const auto pcm = testsupport::SinePcm16(440.0, 10000.0, 44100, 2, 44100 / 4);
    const auto out = PlayOnce("tone", Pcm(2, 44100, 16), pcm, 0);
    for (int channel = 0; channel < 2; ++channel) {
        const auto tone = testsupport::MeasureTone(out, channel);
        EXPECT_NEAR(double(tone.frames), 44100.0 / 4, 50.0);
        EXPECT_NEAR(tone.rms, 10000.0 / std::sqrt(2.0), 50.0);
        EXPECT_NEAR(tone.frequency, 440.0, 1.0);
    }
}

TEST(SoundDeviceTest, VolumeAttenuatesInHundredthsOfADecibel)
{
    struct Case {
        std::int32_t volume;
        double gain;
    };
    // The gain is 10 to the power of volume / 2000: -600 gives 10^-0.3, or 0.5012, and -2000 gives
    // 0.1. At -10000 the formula would give 0.00001, but the lowest volume means full silence.
    const Case cases[] = { { 0, 1.0 }, { -600, 0.5012 }, { -2000, 0.1 }, { -10000, 0.0 } };
    const auto pcm = testsupport::SinePcm16(440.0, 20000.0, 44100, 2, 4410);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const auto out = PlayOnce("volume" + std::to_string(-c.volume), Pcm(2, 44100, 16), pcm, c.volume);
        const auto tone = testsupport::MeasureTone(out, 0, 0);
        // One percent of the expected peak plus 2 steps: at -600 that is 10024 within about 102,
        // and at -10000 it still allows a peak of 2, where one percent alone would allow none.
        EXPECT_NEAR(double(tone.peak), 20000.0 * c.gain, 20000.0 * c.gain * 0.01 + 2.0);
    }
    EXPECT_EQ(SoundVolumeToGain(-10000), 0.0f);
}

TEST(SoundDeviceTest, OtherFormatsAreConvertedToTheOutput)
{
    // Mono, 22050 Hz, 8 bits: the device steps through it at half the output rate.
    std::vector<std::uint8_t> pcm(22050 / 4);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // 8-bit PCM is unsigned with silence at 128, so a peak of 100 swings between 28 and 228.
        pcm[i]
            = static_cast<std::uint8_t>(128 + std::lround(100.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0)));
    }
    const auto out = PlayOnce("mono8", Pcm(1, 22050, 8), pcm, 0);
    for (int channel = 0; channel < 2; ++channel) {
        const auto tone = testsupport::MeasureTone(out, channel, 1000);
        // The 5512 input samples last as long as about 11024 output frames, and the one channel is
        // heard on both sides.
        EXPECT_NEAR(double(tone.frames), 44100.0 / 4, 100.0);
        EXPECT_NEAR(tone.frequency, 440.0, 2.0);
        // Going from 8 to 16 bits multiplies by 256, so the peak of 100 becomes 25600 and its root
        // mean square about 18102.
        EXPECT_NEAR(tone.rms, 100.0 * 256.0 / std::sqrt(2.0), 300.0);
    }
}

// Waits until the buffer's play cursor is at `bytes` or beyond, and gives where it is; a minute
// without getting there is a clock that stopped.
std::uint32_t WaitForPosition(SoundBuffer* buffer, std::uint32_t bytes)
{
    std::uint32_t position = 0;
    for (int waited = 0; waited < 60000; ++waited) {
        buffer->GetCurrentPosition(&position, nullptr);
        if (position >= bytes) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last position is returned also when the wait ran out, so callers compare it themselves.
    return position;
}

TEST(SoundDeviceTest, RingBufferKeepsItsCursorAndLocksAcrossTheWrap)
{
    DiskAudioFile file("ring");
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device, SoundPace::Stepped), SOUND_OK);
    const WaveFormat format = Pcm(2, 44100, 16);
    // The ring holds 4000 bytes, which is 1000 frames.
    SoundBuffer* buffer = MakeBuffer(device, format, 4000);

    SoundBufferCaps caps;
    ASSERT_EQ(buffer->GetCaps(&caps), SOUND_OK);
    EXPECT_EQ(caps.bufferBytes, 4000u);

    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    // From 3000 there are 1000 bytes to the end of the ring; the other 500 of the 1500 come from
    // its start as the second region.
    ASSERT_EQ(buffer->Lock(3000, 1500, &first, &firstBytes, &second, &secondBytes, 0), SOUND_OK);
    EXPECT_EQ(firstBytes, 1000u);
    EXPECT_EQ(secondBytes, 500u);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), SOUND_OK);
    // An offset equal to the size is already outside, and a lock may not be longer than the ring.
    EXPECT_EQ(buffer->Lock(4000, 10, &first, &firstBytes, &second, &secondBytes, 0), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->Lock(0, 4001, &first, &firstBytes, &second, &secondBytes, 0), SOUND_ERR_INVALID_PARAM);

    // Volumes run from -10000 to 0; both values just outside are refused.
    EXPECT_EQ(buffer->SetVolume(1), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), SOUND_ERR_INVALID_PARAM);
    WaveFormat odd = Pcm(6, 44100, 16);
    EXPECT_EQ(buffer->SetFormat(&odd), SOUND_ERR_BAD_FORMAT);

    // Looping never stops by itself, and the cursor wraps inside the ring: 1500 frames are
    // 6000 bytes, one ring and a half.
    ASSERT_EQ(buffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    device->RunOutput(1500);
    std::uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    ASSERT_EQ(buffer->Stop(), SOUND_OK);
    std::uint32_t stopped = 0;
    std::uint32_t later = 0;
    buffer->GetCurrentPosition(&stopped, nullptr);
    // 6000 bytes played, less one ring of 4000, leave the cursor at 2000.
    EXPECT_EQ(stopped, 2000u);
    // The output runs on while the buffer is stopped, and the cursor must not follow it.
    device->RunOutput(1000);
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, stopped);
    buffer->GetStatus(&status);
    // Stopping clears the looping flag together with the playing one.
    EXPECT_EQ(status, 0u);

    EXPECT_EQ(buffer->SetCurrentPosition(4000), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(400), SOUND_OK);
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, 400u);
    buffer->Release();
    device->Release();
}

// A held output is closed: the cursors stand however long it is held, and move on from where
// they stood once it is let go. A stepped device ignores holding, so its output stays exact.
TEST(SoundDeviceTest, HeldOutputStandsAndPlaysOnWhenLetGo)
{
    DiskAudioFile file("held");
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device), SOUND_OK);
    ASSERT_FALSE(device->IsSilent()) << device->SilentReason();
    const WaveFormat format = Pcm(2, 44100, 16);
    // Ten seconds of sound, so that a buffer played once does not reach its end while the test
    // waits.
    SoundBuffer* buffer = MakeBuffer(device, format, 176400 * 10);
    ASSERT_EQ(buffer->Play(0, 0, 0), SOUND_OK);
    // Waits for the first frame, so that the hold meets an output that is already running.
    ASSERT_GT(WaitForPosition(buffer, 4), 0u);

    device->HoldOutput(true);
    // Holding does not count: the single release below has to undo both calls.
    device->HoldOutput(true);
    std::uint32_t held = 0;
    buffer->GetCurrentPosition(&held, nullptr);
    // A running output would move on by about 17640 bytes in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::uint32_t later = 0;
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, held);

    device->HoldOutput(false);
    EXPECT_FALSE(device->IsSilent()) << device->SilentReason();
    // A tenth of a second, 4410 frames of 4 bytes, beyond the place where it was held.
    const std::uint32_t due = held + 4410 * 4;
    EXPECT_GE(WaitForPosition(buffer, due), due);
    device->Release();

    SoundDevice* stepped = nullptr;
    ASSERT_EQ(SoundDevice::Create(&stepped, SoundPace::Stepped), SOUND_OK);
    SoundBuffer* steppedBuffer = MakeBuffer(stepped, format, 176400);
    ASSERT_EQ(steppedBuffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    stepped->HoldOutput(true);
    stepped->RunOutput(3000);
    std::uint32_t position = 0;
    steppedBuffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 3000u * 4);
    stepped->Release();
}

// A stepped device's output holds exactly the frames let through, also when a step ends in
// the middle of one of the driver's periods.
TEST(SoundDeviceTest, SteppedOutputPlaysExactlyTheFramesLetThrough)
{
    DiskAudioFile file("stepped");
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device, SoundPace::Stepped), SOUND_OK);
    ASSERT_FALSE(device->IsSilent()) << device->SilentReason();
    const WaveFormat format = Pcm(2, 44100, 16);
    SoundBuffer* buffer = MakeBuffer(device, format, 176400);
    // One second of tone fills the buffer of 176400 bytes to the last frame, so the loop has no
    // gap.
    Fill(buffer, testsupport::SinePcm16(440.0, 10000.0, 44100, 2, 44100));
    ASSERT_EQ(buffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    std::uint32_t position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    std::uint32_t played = 0;
    // The steps add up to 20049 frames, or 80196 bytes. That is less than the buffer, so the
    // cursor does not wrap and equals the bytes played.
    for (std::uint32_t frames : { 1u, 3000u, 5000u, 2048u, 10000u }) {
        device->RunOutput(frames);
        played += frames;
        buffer->GetCurrentPosition(&position, nullptr);
        EXPECT_EQ(position, played * 4) << frames;
    }
    device->Release();

    // The driver may write silence before the first step and after the last; the tone between
    // is the frames let through, whole.
    const auto out = file.Samples();
    const auto tone = testsupport::MeasureTone(out, 0);
    EXPECT_NEAR(double(tone.frames), double(played), 3.0);
    EXPECT_NEAR(tone.frequency, 440.0, 1.0);
}

// A stopped buffer is written in place; a playing one through its staging copy, so what is
// written under a lock at the play cursor is not mixed before the unlock.
TEST(SoundDeviceTest, APlayingBufferMixesWhatALockWroteOnlyFromTheUnlockOn)
{
    DiskAudioFile file("staging");
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device, SoundPace::Stepped), SOUND_OK);
    ASSERT_FALSE(device->IsSilent()) << device->SilentReason();
    SoundBuffer* buffer = MakeBuffer(device, Pcm(2, 44100, 16), 176400);
    // Silence everywhere, so whatever is measured as tone later must come from the locks below.
    Fill(buffer, std::vector<std::uint8_t>(176400, 0));
    ASSERT_EQ(buffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    // 4410 frames, 17640 bytes: the same length as one lock and as one step of the output.
    const auto tone = testsupport::SinePcm16(440.0, 10000.0, 44100, 2, 4410);
    // Writes the tone under a lock and returns the unlock as a function, so the caller chooses
    // when it happens. The inner lambda copies the regions, because these locals are gone once the
    // outer one returns. The offsets used stay far from the end of the buffer, so the second
    // region is not needed.
    auto writeToneAt = [&](std::uint32_t offset) {
        void* first = nullptr;
        void* second = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint32_t secondBytes = 0;
        EXPECT_EQ(buffer->Lock(offset, 17640, &first, &firstBytes, &second, &secondBytes, 0), SOUND_OK);
        std::memcpy(first, tone.data(), firstBytes);
        return [=] { EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), SOUND_OK); };
    };
    // Brings the cursor to 17640, exactly where the first lock begins.
    device->RunOutput(4410);
    const auto unlockFirst = writeToneAt(17640);
    device->RunOutput(4410); // over the locked bytes: still the silence
    unlockFirst();
    // The second pair of brackets unlocks at once, while the cursor is still at 35280, the start
    // of this region.
    writeToneAt(35280)();
    device->RunOutput(4410); // the tone, unlocked before it was reached
    device->Release();

    const auto out = file.Samples();
    const auto heard = testsupport::MeasureTone(out, 0);
    // One tone of 4410 frames and not two: the first was unlocked after the cursor had passed it,
    // and the output ends before the loop comes round again.
    EXPECT_NEAR(double(heard.frames), 4410.0, 3.0);
    EXPECT_NEAR(heard.frequency, 440.0, 1.0);
}

// A paused channel may be resumed while the mixer's thread refills its ring in place.
TEST(SoundDeviceTest, APlayThatArrivesWhileTheRingIsLockedStartsAtTheUnlock)
{
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device, SoundPace::Stepped), SOUND_OK);
    SoundBuffer* buffer = MakeBuffer(device, Pcm(2, 44100, 16), 4000);
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    // The whole ring is locked from its start, so there is no second region and its pointers may
    // be null.
    ASSERT_EQ(buffer->Lock(0, 4000, &first, &firstBytes, nullptr, nullptr, 0), SOUND_OK);
    ASSERT_EQ(buffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    std::uint32_t status = 0;
    buffer->GetStatus(&status);
    // The play is accepted and reported at once, although the cursor does not move before the
    // unlock.
    EXPECT_EQ(status, SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    device->RunOutput(100);
    std::uint32_t position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), SOUND_OK);
    device->RunOutput(100);
    buffer->GetCurrentPosition(&position, nullptr);
    // 100 frames of 4 bytes: the 100 frames let through during the lock are not made up for.
    EXPECT_EQ(position, 400u);
    device->Release();
}

TEST(SoundDeviceTest, WithoutAnOutputTheDeviceRunsSilentOnTheEnginesClock)
{
    testsupport::FakeTimeSource clock;
    const std::string previous = std::getenv("SDL_AUDIODRIVER") != nullptr ? std::getenv("SDL_AUDIODRIVER") : "";
    // SDL cannot open a driver of this name, so both devices below find no output. Creating them
    // still succeeds.
    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device), SOUND_OK);
    SoundDevice* stepped = nullptr;
    ASSERT_EQ(SoundDevice::Create(&stepped, SoundPace::Stepped), SOUND_OK);
    // Put back as soon as both devices exist, so that later tests find their own driver again.
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_FALSE(device->SilentReason().empty());
    EXPECT_TRUE(stepped->IsSilent());

    // The clock neither stands still nor runs ahead of time: the cursor goes exactly as far as
    // the time that passed.
    const WaveFormat format = Pcm(2, 44100, 16);
    SoundBuffer* buffer = MakeBuffer(device, format, 176400 * 10);
    ASSERT_EQ(buffer->Play(0, 0, 0), SOUND_OK);
    for (std::uint32_t ms : { 100u, 250u, 1000u }) {
        // The list gives points in time, not steps: starting from 0, the clock advances by 100,
        // 150 and 750 ms.
        clock.AdvanceMs(ms - clock.ticks);
        // At 250 ms this is 11025 frames, or 44100 bytes.
        const std::uint32_t due = 44100 * ms / 1000 * 4;
        // The wait ends at the due position or beyond, so asking for equality also catches a
        // cursor that ran ahead.
        EXPECT_EQ(WaitForPosition(buffer, due), due) << ms;
    }
    // Held, its clock stops; let go, it goes on from where it stood.
    device->HoldOutput(true);
    clock.AdvanceMs(500);
    std::uint32_t held = 0;
    buffer->GetCurrentPosition(&held, nullptr);
    // Still one second's worth: the 500 ms that passed during the hold do not count, now or after
    // the release.
    EXPECT_EQ(held, 44100u * 4);
    device->HoldOutput(false);
    clock.AdvanceMs(100);
    EXPECT_EQ(WaitForPosition(buffer, held + 4410 * 4), held + 4410 * 4);
    device->Release();

    // Stepped, the silent device moves the cursors as far as it is told, on the caller's thread.
    SoundBuffer* steppedBuffer = MakeBuffer(stepped, format, 176400);
    ASSERT_EQ(steppedBuffer->Play(0, 0, 0), SOUND_OK);
    // Needs no wait: the cursor has moved by the time RunOutput returns.
    stepped->RunOutput(4410);
    std::uint32_t position = 0;
    steppedBuffer->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 4410u * 4);
    stepped->Release();
}

} // namespace
