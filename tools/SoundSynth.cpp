/*
 * Synthesises sound effects, music and test tones as 16-bit samples and packs them as WAV or Ogg
 * Vorbis. Tone, Effect and Music each return a Pcm with interleaved channels, which MakeWav or
 * EncodeOgg then turns into file bytes. All randomness comes from Noise, seeded from the effect's
 * name or the track's seed, so the same input gives the same samples. The generators compute in
 * doubles and pass each sample through Clip as the last step.
 */
#include "tools/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

void Append(std::string& out, const void* bytes, std::size_t count)
{
    out.append(static_cast<const char*>(bytes), count);
}

// Copies the value as it lies in memory. WAV fields are little-endian, so the result is a valid
// header on little-endian hosts.
template <class T>
void AppendValue(std::string& out, T value)
{
    Append(out, &value, sizeof(T));
}

// 32-bit FNV-1a, with the product wrapping on purpose. Effect takes pitch and noise from it, so a
// change here alters the sound of the effects. Reading unsigned chars keeps bytes above 127 from
// being sign-extended.
std::uint32_t Hash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A small deterministic generator, so that every build writes the same files.
class Noise
{
public:
    // Zero is a fixed point of the xor and shift steps, so the lowest bit is forced on. Seeds 4
    // and 5 therefore give the same sequence.
    explicit Noise(std::uint32_t seed)
        : m_state(seed | 1u)
    {}
    // The state is never 0, so the result lies strictly between -1 and 1.
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// Clamping comes before the rounding so that the cast always fits: 40000 becomes 32767 where a
// bare cast would wrap to a negative sample.
std::int16_t Clip(double value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
}

// Twelve steps double the frequency: 220 Hz becomes 440 at 12 steps and about 330 at 7.
double Semitones(double base, double steps)
{
    return base * std::pow(2.0, steps / 12.0);
}

bool Has(const std::string& name, const char* word)
{
    return name.find(word) != std::string::npos;
}

} // namespace

std::string MakeWav(const Pcm& pcm)
{
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(pcm.channels * 2);
    std::string out;
    Append(out, "RIFF", 4);
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, then the samples.
    AppendValue<std::uint32_t>(out, 36 + dataBytes);
    Append(out, "WAVE", 4);
    Append(out, "fmt ", 4);
    AppendValue<std::uint32_t>(out, 16);
    // Format tag 1 is uncompressed PCM, which needs no more than the 16-byte format chunk.
    AppendValue<std::uint16_t>(out, 1);
    AppendValue<std::uint16_t>(out, pcm.channels);
    AppendValue<std::uint32_t>(out, pcm.rate);
    // Bytes per second: 44100 Hz stereo has 4 bytes a frame and gives 176400.
    AppendValue<std::uint32_t>(out, pcm.rate * blockAlign);
    AppendValue<std::uint16_t>(out, blockAlign);
    AppendValue<std::uint16_t>(out, 16);
    Append(out, "data", 4);
    AppendValue<std::uint32_t>(out, dataBytes);
    Append(out, pcm.samples.data(), dataBytes);
    return out;
}

// Returns an empty string when the encoder refuses the settings, which SaveDataFile treats as a
// failed generator. Encoding runs in three stages: the headers, the audio in blocks, and the
// end-of-stream mark with the last pages.
std::string EncodeOgg(const Pcm& pcm, float quality)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (pcm.channels == 0 || vorbis_encode_init_vbr(&info, pcm.channels, static_cast<long>(pcm.rate), quality) != 0) {
        // The info has to be cleared even after a failed setup.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orvalesca2 sound tool");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number comes from the sample count and not from a clock or random source, so
    // repeated builds write equal bytes.
    ogg_stream_init(&stream, static_cast<int>(Hash(std::to_string(pcm.samples.size()))));
    ogg_page page;
    // Page memory belongs to the stream and is reused, so each page is copied out before the next
    // call.
    auto appendPage = [&] {
        Append(out, page.header, static_cast<std::size_t>(page.header_len));
        Append(out, page.body, static_cast<std::size_t>(page.body_len));
    };

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers onto pages of their own, as Vorbis requires the first audio
    // packet to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage();
    }

    const std::size_t frames = pcm.Frames();
    std::size_t done = 0;
    for (;;) {
        // 10000 frames go in as 4096, 4096, 1808 and then 0. The empty round tells the encoder
        // that the stream ends, and the loop stops after draining what that releases.
        const std::size_t count = std::min<std::size_t>(4096, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                for (std::uint16_t c = 0; c < pcm.channels; ++c) {
                    // The encoder wants one float array per channel, so the interleaved samples
                    // are split up and scaled to the range from -1 to 1.
                    buffer[c][i] = float(pcm.samples[(done + i) * pcm.channels + c]) / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // One block of input may yield no packet or several, so each level is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                }
            }
        }
        if (count == 0) {
            break;
        }
    }
    // Writes out any packets that have not yet filled a page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage();
    }
    // The block and the encoder state refer to the info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Pcm Tone(double frequency, double amplitude, double seconds, std::uint16_t channels, std::uint32_t rate)
{
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    // Two milliseconds at either end, 88.2 frames at 44100 Hz, keep the tone from starting or
    // stopping with a click.
    const double fade = 0.002 * rate;
    pcm.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double edge = std::min({ 1.0, double(i) / fade, double(frames - i) / fade });
        const std::int16_t value = Clip(amplitude * edge * std::sin(kTwoPi * frequency * double(i) / rate));
        std::fill_n(&pcm.samples[i * channels], channels, value);
    }
    return pcm;
}

// Picks a kind of sound from words in the name and pitch and noise from its hash, so a new name
// gets a sound without a table entry. A name that matches no word becomes a short chime.
Pcm Effect(const std::string& name)
{
    const std::uint32_t hash = Hash(name);
    Noise noise(hash);
    // A pentatonic step above A3 gives each effect its own pitch.
    static const int kSteps[] = { 0, 2, 4, 7, 9, 12, 14, 16, 19, 21 };
    const double base = Semitones(220.0, kSteps[hash % 10] + 12.0 * ((hash >> 8) % 2));

    enum class Kind { Click, Chime, Rise, Fall, Burst };
    Kind kind = Kind::Chime;
    double seconds = 0.35;
    // The first match wins, so the order matters: unswap also contains swap and must be caught by
    // the falling group before the rising one sees it.
    if (Has(name, "button") || Has(name, "text") || Has(name, "click") || Has(name, "select") || Has(name, "move")) {
        kind = Kind::Click;
        seconds = 0.06;
    } else if (Has(name, "destroy") || Has(name, "explosion") || Has(name, "lightning") || Has(name, "discard")) {
        kind = Kind::Burst;
        seconds = 0.5;
    } else if (Has(name, "lose") || Has(name, "no_more") || Has(name, "wrong") || Has(name, "ending")
        || Has(name, "unswap")) {
        kind = Kind::Fall;
        seconds = 0.45;
    } else if (Has(name, "appear") || Has(name, "show") || Has(name, "start") || Has(name, "ready")
        || Has(name, "swap")) {
        kind = Kind::Rise;
        seconds = 0.3;
    } else if (Has(name, "complete") || Has(name, "trophy") || Has(name, "medal") || Has(name, "finish")) {
        // Keeps the chime but stretches it, so the notes come further apart and ring longer.
        seconds = 0.9;
    }

    Pcm pcm;
    pcm.channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * pcm.rate);
    pcm.samples.resize(frames);
    double phase = 0.0;
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / pcm.rate;
        const double left = 1.0 - t / seconds;
        const double attack = std::min(1.0, t / 0.004);
        double value = 0.0;
        switch (kind) {
        case Kind::Click:
            // The tone sits two octaves above the base, and the noise dies almost four times as
            // fast, leaving a tick at the very start.
            phase += kTwoPi * base * 4.0 / pcm.rate;
            value = std::sin(phase) * std::exp(-t * 80.0) + noise.Next() * 0.3 * std::exp(-t * 300.0);
            break;
        case Kind::Chime: {
            // Three notes of a major arpeggio, each ringing on.
            const int note = std::min(2, static_cast<int>(t / (seconds / 4.0)));
            for (int n = 0; n <= note; ++n) {
                const double start = n * seconds / 4.0;
                const double f = Semitones(base * 2.0, n == 0 ? 0 : n == 1 ? 4 : 7);
                // Time is counted from the note's own start, so each sine enters at zero and does
                // not click.
                value += std::sin(kTwoPi * f * (t - start)) * std::exp(-(t - start) * 6.0) * 0.5;
            }
            break;
        }
        case Kind::Rise:
        case Kind::Fall: {
            const double sweep = kind == Kind::Rise ? 1.0 + t / seconds : 2.0 - t / seconds;
            // The sweep covers one octave. The phase is summed step by step because multiplying a
            // changing frequency by t would bend the pitch too far.
            phase += kTwoPi * base * sweep / pcm.rate;
            value = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * left * 0.7;
            break;
        }
        case Kind::Burst:
            // Low-passed noise over a falling tone.
            low += (noise.Next() - low) * (0.05 + 0.3 * left);
            phase += kTwoPi * base * 0.5 * (1.0 + left) / pcm.rate;
            value = (low * 2.5 + std::sin(phase) * 0.4) * left * left;
            break;
        }
        // Attack takes 4 ms and the last 200 frames fade out. Clip matters for bursts, whose noise
        // and tone together can exceed full scale.
        pcm.samples[i] = Clip(value * attack * std::min(1.0, (frames - i) / 200.0) * 20000.0);
    }
    return pcm;
}

// Builds a loop from four layers: a chord pad, a bass on each beat, an arpeggio in eighths and a
// noise hat on the off-beats. The seed sets key, tempo and mode.
Pcm Music(std::uint32_t seed, double seconds)
{
    // The multiplication wraps and spreads neighbouring seeds apart, as Noise alone would treat
    // some pairs alike.
    Noise noise(seed * 2654435761u);
    const double root = Semitones(110.0, double(seed % 7));
    // The tempo runs from 84 to 116 beats a minute in steps of 8.
    const double beat = 60.0 / (84.0 + 8.0 * (seed % 5));
    // I vi IV V, or i VI III VII for odd seeds.
    static const int kMajor[4][3] = { { 0, 4, 7 }, { 9, 12, 16 }, { 5, 9, 12 }, { 7, 11, 14 } };
    static const int kMinor[4][3] = { { 0, 3, 7 }, { 8, 12, 15 }, { 3, 7, 10 }, { 10, 14, 17 } };
    const auto& chords = seed % 2 == 0 ? kMajor : kMinor;
    const double bar = beat * 4.0;
    // Whole bars, so that the track loops on the beat.
    const double bars = std::max(1.0, std::round(seconds / bar));

    Pcm pcm;
    pcm.channels = 2;
    const auto frames = static_cast<std::size_t>(bars * bar * pcm.rate);
    pcm.samples.resize(frames * 2);
    // The phases live outside the loop so that a chord change alters the pitch without a jump in
    // the wave.
    double padPhase[3] = { 0, 0, 0 };
    double bassPhase = 0.0;
    double arpPhase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / pcm.rate;
        const auto barIndex = static_cast<std::size_t>(t / bar);
        const int* chord = chords[barIndex % 4];
        const double inBar = t - double(barIndex) * bar;
        const double inBeat = std::fmod(inBar, beat);
        const double inEighth = std::fmod(inBar, beat / 2.0);
        const auto eighth = static_cast<int>(inBar / (beat / 2.0));

        double pad = 0.0;
        for (int n = 0; n < 3; ++n) {
            padPhase[n] += kTwoPi * Semitones(root * 2.0, chord[n]) / pcm.rate;
            pad += std::sin(padPhase[n]) + 0.2 * std::sin(2.0 * padPhase[n]);
        }
        // The pad swells over 0.3 seconds and dips to 0.6 in the last 0.02 seconds of a bar, which
        // softens the change of chord.
        pad *= 0.09 * std::min(1.0, inBar / 0.3) * std::min(1.0, (bar - inBar) / 0.05 + 0.6);

        bassPhase += kTwoPi * Semitones(root, chord[0]) / pcm.rate;
        const double bass = (std::sin(bassPhase) + 0.25 * std::sin(3.0 * bassPhase)) * 0.22 * std::exp(-inBeat * 3.0);

        // The second half of the bar plays an octave higher: chord 0 4 7 gives 0, 4, 7, 0, 16, 19,
        // 12, 16.
        const int arpNote = chord[eighth % 3] + (eighth % 8 >= 4 ? 12 : 0);
        arpPhase += kTwoPi * Semitones(root * 4.0, arpNote) / pcm.rate;
        const double arp = std::sin(arpPhase) * 0.12 * std::exp(-inEighth * 9.0);
        // Noise advances only on odd eighths, so calling it elsewhere would change the hats of
        // existing tracks.
        const double hat = (eighth % 2 == 1) ? noise.Next() * 0.03 * std::exp(-inEighth * 60.0) : 0.0;

        // The arpeggio swings between the sides with gains of 1.4 and 0.6, whose sum stays the
        // same.
        const double pan = (eighth % 2 == 0) ? 0.7 : 0.3;
        const double fadeEdges = std::min({ 1.0, double(i) / 400.0, double(frames - i) / 400.0 });
        // The layers add up to at most about 0.8, so the peak stays near 20700 and Clip has
        // nothing to cut.
        pcm.samples[2 * i] = Clip((pad + bass + arp * pan * 2.0 + hat) * fadeEdges * 26000.0);
        pcm.samples[2 * i + 1] = Clip((pad + bass + arp * (1.0 - pan) * 2.0 + hat) * fadeEdges * 26000.0);
    }
    return pcm;
}

} // namespace soundgen
