#pragma once

// The project's own sound synthesis and encoders: the sample-data tool writes every effect and
// track of the game with these, and the sound tests make their fixtures with them.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Interleaved signed 16-bit samples.
struct Pcm {
    std::uint32_t rate { 44100 };
    std::uint16_t channels { 1 };
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels != 0 ? samples.size() / channels : 0; }
};

// A plain RIFF WAVE file of 16-bit PCM with a 16-byte "fmt " chunk and the "data" chunk.
std::string MakeWav(const Pcm& pcm);

// Ogg Vorbis at a vorbisenc quality of -0.1 to 1.0; empty when the encoder refuses the input.
std::string EncodeOgg(const Pcm& pcm, float quality);

// A sine tone with short fades at both ends.
Pcm Tone(double frequency, double amplitude, double seconds, std::uint16_t channels, std::uint32_t rate = 44100);

// A short effect whose character follows its name (clicks, chimes, sweeps, bursts).
Pcm Effect(const std::string& name);

// A looping piece of `seconds` in stereo, its key and tempo chosen by `seed`.
Pcm Music(std::uint32_t seed, double seconds);

} // namespace soundgen
