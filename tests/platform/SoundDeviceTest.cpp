#include "platform/SoundDevice.h"

#include "tests/support/DiskAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace platform;
using testsupport::DiskAudioFile;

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

void Fill(SoundBuffer* buffer, const std::vector<std::uint8_t>& bytes)
{
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    ASSERT_EQ(buffer->Lock(0, static_cast<std::uint32_t>(bytes.size()), &first, &firstBytes, &second, &secondBytes, 0), SOUND_OK);
    ASSERT_EQ(firstBytes, bytes.size());
    std::memcpy(first, bytes.data(), firstBytes);
    ASSERT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), SOUND_OK);
}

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
std::vector<std::int16_t> PlayOnce(const std::string& name, const WaveFormat& format, const std::vector<std::uint8_t>& pcm, std::int32_t volume)
{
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
    const Case cases[] = { { 0, 1.0 }, { -600, 0.5012 }, { -2000, 0.1 }, { -10000, 0.0 } };
    const auto pcm = testsupport::SinePcm16(440.0, 20000.0, 44100, 2, 4410);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const auto out = PlayOnce("volume" + std::to_string(-c.volume), Pcm(2, 44100, 16), pcm, c.volume);
        const auto tone = testsupport::MeasureTone(out, 0, 0);
        EXPECT_NEAR(double(tone.peak), 20000.0 * c.gain, 20000.0 * c.gain * 0.01 + 2.0);
    }
    EXPECT_EQ(SoundVolumeToGain(-10000), 0.0f);
}

TEST(SoundDeviceTest, OtherFormatsAreConvertedToTheOutput)
{
    // Mono, 22050 Hz, 8 bits: the device steps through it at half the output rate.
    std::vector<std::uint8_t> pcm(22050 / 4);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::uint8_t>(128 + std::lround(100.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0)));
    }
    const auto out = PlayOnce("mono8", Pcm(1, 22050, 8), pcm, 0);
    for (int channel = 0; channel < 2; ++channel) {
        const auto tone = testsupport::MeasureTone(out, channel, 1000);
        EXPECT_NEAR(double(tone.frames), 44100.0 / 4, 100.0);
        EXPECT_NEAR(tone.frequency, 440.0, 2.0);
        EXPECT_NEAR(tone.rms, 100.0 * 256.0 / std::sqrt(2.0), 300.0);
    }
}

TEST(SoundDeviceTest, RingBufferKeepsItsCursorAndLocksAcrossTheWrap)
{
    DiskAudioFile file("ring");
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device), SOUND_OK);
    const WaveFormat format = Pcm(2, 44100, 16);
    SoundBuffer* buffer = MakeBuffer(device, format, 4000);

    SoundBufferCaps caps;
    ASSERT_EQ(buffer->GetCaps(&caps), SOUND_OK);
    EXPECT_EQ(caps.bufferBytes, 4000u);

    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    ASSERT_EQ(buffer->Lock(3000, 1500, &first, &firstBytes, &second, &secondBytes, 0), SOUND_OK);
    EXPECT_EQ(firstBytes, 1000u);
    EXPECT_EQ(secondBytes, 500u);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), SOUND_OK);
    EXPECT_EQ(buffer->Lock(4000, 10, &first, &firstBytes, &second, &secondBytes, 0), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->Lock(0, 4001, &first, &firstBytes, &second, &secondBytes, 0), SOUND_ERR_INVALID_PARAM);

    EXPECT_EQ(buffer->SetVolume(1), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), SOUND_ERR_INVALID_PARAM);
    WaveFormat odd = Pcm(6, 44100, 16);
    EXPECT_EQ(buffer->SetFormat(&odd), SOUND_ERR_BAD_FORMAT);

    // Looping never stops by itself, and the cursor wraps inside the ring.
    ASSERT_EQ(buffer->Play(0, 0, SOUND_PLAY_LOOPING), SOUND_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, SOUND_STATUS_PLAYING | SOUND_STATUS_LOOPING);
    ASSERT_EQ(buffer->Stop(), SOUND_OK);
    std::uint32_t stopped = 0;
    std::uint32_t later = 0;
    buffer->GetCurrentPosition(&stopped, nullptr);
    EXPECT_LT(stopped, 4000u);
    EXPECT_EQ(stopped % 4, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, stopped);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);

    EXPECT_EQ(buffer->SetCurrentPosition(4000), SOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(400), SOUND_OK);
    buffer->GetCurrentPosition(&later, nullptr);
    EXPECT_EQ(later, 400u);
    buffer->Release();
    device->Release();
}

TEST(SoundDeviceTest, WithoutAnOutputTheDeviceRunsSilentOnItsClock)
{
    const std::string previous = std::getenv("SDL_AUDIODRIVER") != nullptr ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    SoundDevice* device = nullptr;
    ASSERT_EQ(SoundDevice::Create(&device), SOUND_OK);
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_FALSE(device->SilentReason().empty());

    const WaveFormat format = Pcm(2, 44100, 16);
    // Ten seconds, so that a test thread held up on a loaded machine still finds it playing.
    SoundBuffer* buffer = MakeBuffer(device, format, 176400 * 10);
    ASSERT_EQ(buffer->Play(0, 0, 0), SOUND_OK);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::uint32_t position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The clock neither stands still nor runs ahead of time.
    EXPECT_GT(position, 176400 * 0.1);
    EXPECT_LE(position, 176400 * (elapsed + 0.05));
    device->Release();
}

} // namespace
