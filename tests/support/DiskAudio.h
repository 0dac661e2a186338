#pragma once

// Reading back what the disk audio driver wrote (44100 Hz, signed 16-bit stereo) and measuring
// a tone in it. The device must be closed first, so that the file is complete.

#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// Points the disk driver at a fresh file for the next device that is opened, and puts the
// previous setting back when it goes.
class DiskAudioFile
{
public:
    explicit DiskAudioFile(const std::string& name)
        : m_path(MakeTempDir("audio-" + name) + "/out.raw")
    {
        const char* previous = std::getenv("SDL_DISKAUDIOFILE");
        m_had_previous = previous != nullptr;
        if (m_had_previous) {
            m_previous = previous;
        }
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    }
    ~DiskAudioFile()
    {
        if (m_had_previous) {
            setenv("SDL_DISKAUDIOFILE", m_previous.c_str(), 1);
        } else {
            unsetenv("SDL_DISKAUDIOFILE");
        }
    }
    const std::string& Path() const { return m_path; }

    // The left and right samples, interleaved.
    std::vector<std::int16_t> Samples() const
    {
        const std::string bytes = ReadFile(m_path);
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    std::string m_path;
    std::string m_previous;
    bool m_had_previous { false };
};

struct ToneMeasure {
    std::size_t frames { 0 }; // length of the loud stretch
    double rms { 0.0 };       // of one channel over that stretch
    double frequency { 0.0 }; // from its rising zero crossings
    std::int32_t peak { 0 };
};

// Measures one channel (0 left, 1 right) between the first and the last sample above
// `threshold`, which is where the tone stands in an otherwise silent recording.
inline ToneMeasure MeasureTone(const std::vector<std::int16_t>& samples, int channel, int threshold = 64)
{
    ToneMeasure measure;
    const std::size_t frames = samples.size() / 2;
    std::size_t first = frames;
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (std::abs(samples[2 * i + channel]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= frames) {
        return measure;
    }
    double sum = 0.0;
    std::size_t crossings = 0;
    std::size_t firstCrossing = 0;
    std::size_t lastCrossing = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const std::int32_t value = samples[2 * i + channel];
        sum += double(value) * value;
        measure.peak = std::max(measure.peak, std::abs(value));
        if (i > first && samples[2 * (i - 1) + channel] < 0 && value >= 0) {
            if (crossings == 0) {
                firstCrossing = i;
            }
            lastCrossing = i;
            ++crossings;
        }
    }
    measure.frames = last - first + 1;
    measure.rms = std::sqrt(sum / double(measure.frames));
    if (crossings > 1) {
        measure.frequency = double(crossings - 1) * 44100.0 / double(lastCrossing - firstCrossing);
    }
    return measure;
}

// Amplitude of the `frequency` component of one channel over `frames` frames from `first`:
// the recording correlated with a sine and a cosine of that frequency.
inline double ToneLevel(
    const std::vector<std::int16_t>& samples, int channel, std::size_t first, std::size_t frames, double frequency)
{
    double sine = 0.0;
    double cosine = 0.0;
    const std::size_t end = std::min(first + frames, samples.size() / 2);
    for (std::size_t i = first; i < end; ++i) {
        const double phase = 2.0 * M_PI * frequency * double(i - first) / 44100.0;
        sine += samples[2 * i + channel] * std::sin(phase);
        cosine += samples[2 * i + channel] * std::cos(phase);
    }
    return end > first ? 2.0 * std::sqrt(sine * sine + cosine * cosine) / double(end - first) : 0.0;
}

// The first frame whose left or right sample is above the threshold, or the frame count.
inline std::size_t FirstLoudFrame(const std::vector<std::int16_t>& samples, int threshold = 64)
{
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (std::abs(samples[i]) > threshold || std::abs(samples[i + 1]) > threshold) {
            return i / 2;
        }
    }
    return samples.size() / 2;
}

// Frames whose left or right sample is above the threshold.
inline std::size_t LoudFrames(const std::vector<std::int16_t>& samples, int threshold = 64)
{
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (std::abs(samples[i]) > threshold || std::abs(samples[i + 1]) > threshold) {
            ++loud;
        }
    }
    return loud;
}

// A sine of `frequency` Hz at `amplitude`, as 16-bit PCM with `channels` interleaved copies.
inline std::vector<std::uint8_t> SinePcm16(
    double frequency, double amplitude, std::uint32_t rate, unsigned channels, std::size_t frames)
{
    std::vector<std::uint8_t> bytes(frames * channels * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value
            = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / rate)));
        for (unsigned c = 0; c < channels; ++c) {
            std::memcpy(&bytes[(i * channels + c) * 2], &value, 2);
        }
    }
    return bytes;
}

} // namespace testsupport
