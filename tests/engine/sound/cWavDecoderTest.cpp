/*
 * Builds WAV files in memory as byte strings and checks which ones the decoder's probe takes, what
 * length and format it reports and which bytes a cursor reads back. The builders nest: a format
 * body or samples go into a chunk, chunks go into a RIFF wrapper, and the result becomes a stream
 * for the probe. Reading needs a decoder that is not null and a cursor already passed to
 * StartCursor; the looping tests set the loop flag before that call.
 */
#include "engine/sound/cWavDecoder.h"

#include "engine/core/cMemoryStream.h"
#include "engine/sound/cOggDecoder.h"
#include "tools/SoundSynth.h"

#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using soundtest::StreamOf;

// The explicit length keeps the terminator out and the trailing space of ids such as "fmt " in; id
// must have at least four characters.
std::string Fourcc(const char* id)
{
    return std::string(id, 4);
}

// Copies the value as it lies in memory, which is the little-endian order RIFF uses when the host
// is little-endian too.
std::string U32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string U16(std::uint16_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 2);
}

std::string Chunk(const char* id, const std::string& body)
{
    std::string chunk = Fourcc(id) + U32(static_cast<std::uint32_t>(body.size())) + body;
    // RIFF chunks start on even offsets, but the size field leaves the padding out: "INFOabc" is
    // stored with size 7 and takes 8 bytes after its 8-byte header.
    if (body.size() % 2 != 0) {
        chunk += '\0';
    }
    return chunk;
}

std::string FmtBody(
    std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, bool withExtraSize)
{
    // Bytes in one sample frame, for example 2 channels * 16 bits / 8 = 4.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    std::string body = U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
    // The extra-size field makes the 16-byte body 18 bytes long; its value of 0 says that no
    // extension follows.
    if (withExtraSize) {
        body += U16(0);
    }
    return body;
}

// The size counts "WAVE" and the chunks, not the 8 bytes before them: a 24-byte fmt chunk and a
// 408-byte data chunk give 436 in a 444-byte file.
std::string Riff(const std::string& chunks)
{
    return Fourcc("RIFF") + U32(static_cast<std::uint32_t>(4 + chunks.size())) + Fourcc("WAVE") + chunks;
}

// Distinct bytes, so that any shift shows.
std::string Samples(std::size_t count)
{
    std::string samples(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // The cast keeps the low byte, and as 7 is odd the pattern repeats only after 256 bytes; a
        // shorter shift changes every byte.
        samples[i] = static_cast<char>(i * 7 + 1);
    }
    return samples;
}

// Takes ownership of the raw pointer from the probe. It is null for a refused file, so tests
// assert on it before use.
std::unique_ptr<cSoundDecoder> Open(const std::string& bytes)
{
    auto stream = StreamOf(bytes);
    return std::unique_ptr<cSoundDecoder>(cWavDecoder::Probe(stream));
}

std::string ReadAll(cSoundDecoder& decoder, sSoundCursor& cursor, std::uint32_t bytes)
{
    std::string out(bytes, '\0');
    // Cuts the buffer to the count Read returned, so a short read compares by its real bytes and
    // not by zero filling.
    out.resize(decoder.Read(cursor, out.data(), bytes));
    return out;
}

TEST(cWavDecoderTest, PlaysExactlyTheSamplesOfTheDataChunk)
{
    const std::string samples = Samples(400);
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        { "44-byte header", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false)) + Chunk("data", samples)) },
        { "18-byte fmt chunk", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, true)) + Chunk("data", samples)) },
        { "LIST chunk of odd size before the data",
            Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, true)) + Chunk("LIST", "INFOabc") + Chunk("data", samples)) },
        { "chunks after the data",
            Riff(
                Chunk("fmt ", FmtBody(1, 2, 44100, 16, false)) + Chunk("data", samples) + Chunk("id3 ", Samples(33))) },
        { "data before fmt", Riff(Chunk("data", samples) + Chunk("fmt ", FmtBody(1, 2, 44100, 16, false))) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto decoder = Open(c.file);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->GetByteLength(), samples.size());
        EXPECT_EQ(decoder->GetFormat()->channels, 2);
        EXPECT_EQ(decoder->GetFormat()->blockAlign, 4);
        sSoundCursor cursor;
        decoder->StartCursor(cursor);
        // Asking for 1000 bytes when 400 exist must give a short read and set the end flag; the
        // next read then gives nothing.
        EXPECT_EQ(ReadAll(*decoder, cursor, 1000), samples);
        EXPECT_TRUE(cursor.end);
        EXPECT_EQ(ReadAll(*decoder, cursor, 1000), "");
    }
}

TEST(cWavDecoderTest, UnplayableFilesAreRefusedAndTheStreamIsLeftInPlace)
{
    const std::string samples = Samples(64);
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        { "not RIFF",
            "RIFX" + Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false)) + Chunk("data", samples)).substr(4) },
        { "no data chunk", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false))) },
        { "no fmt chunk", Riff(Chunk("data", samples)) },
        { "fmt chunk too short",
            Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false).substr(0, 14)) + Chunk("data", samples)) },
        { "floating-point samples", Riff(Chunk("fmt ", FmtBody(3, 2, 44100, 32, true)) + Chunk("data", samples)) },
        { "six channels", Riff(Chunk("fmt ", FmtBody(1, 6, 44100, 16, false)) + Chunk("data", samples)) },
        { "cut inside the header", Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false))).substr(0, 20) },
        { "empty", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two leading bytes make the start position nonzero, so a probe that rewinds to 0
        // instead of to where it began is caught.
        auto stream = StreamOf("xy" + c.file);
        stream->Seek(2, SEEK_FROM_START);
        EXPECT_EQ(cWavDecoder::Probe(stream), nullptr);
        ASSERT_NE(stream, nullptr);
        // A seek by 0 moves nothing and reports the current position.
        EXPECT_EQ(stream->Seek(0, SEEK_FROM_CURRENT), 2u);
    }
}

TEST(cWavDecoderTest, DataChunkThatRunsPastTheFileIsCutToWhatIsThere)
{
    const std::string samples = Samples(200);
    // The data header is written by hand because Chunk would store the true size; here it claims
    // 100000 bytes and 200 follow.
    std::string file = Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16, false)) + Fourcc("data") + U32(100000) + samples);
    auto decoder = Open(file);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetByteLength(), 200u);
    // 22050 frames per second of 2 bytes each make 44100 bytes per second.
    EXPECT_FLOAT_EQ(decoder->GetLength(), 200.0f / 44100.0f);
}

TEST(cWavDecoderTest, LoopingReadWrapsInsideOneRead)
{
    const std::string samples = Samples(100);
    auto decoder = Open(Riff(Chunk("fmt ", FmtBody(1, 1, 44100, 8, false)) + Chunk("data", samples)));
    ASSERT_NE(decoder, nullptr);
    sSoundCursor cursor;
    cursor.loop = true;
    decoder->StartCursor(cursor);
    // Set after StartCursor, so that the read begins here; with 8-bit mono, every byte offset is a
    // frame boundary.
    cursor.position = 60;
    // Two and a half times the sound in one read.
    const std::string got = ReadAll(*decoder, cursor, 250);
    // 40 bytes to the end, two full passes of 100 and 10 more make 250, which leaves the position
    // at 10.
    EXPECT_EQ(got, samples.substr(60) + samples + samples + samples.substr(0, 10));
    EXPECT_EQ(cursor.position, 10u);
    EXPECT_FALSE(cursor.end);
}

// With no data, wrapping to the start never brings the read closer to its 4096 bytes, so it must
// give up and return nothing.
TEST(cWavDecoderTest, EmptyLoopingSoundReturnsInsteadOfSpinning)
{
    auto decoder = Open(Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false)) + Chunk("data", "")));
    ASSERT_NE(decoder, nullptr);
    sSoundCursor cursor;
    cursor.loop = true;
    decoder->StartCursor(cursor);
    EXPECT_EQ(ReadAll(*decoder, cursor, 4096), "");
}

TEST(cWavDecoderTest, WindowOverAPartOfALargerStream)
{
    // A pack entry is a window into its pack; the decoder reads relative to the window.
    const std::string samples = Samples(48);
    const std::string wav = Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16, false)) + Chunk("data", samples));
    cMemoryStream pack;
    const std::string bytes = Samples(1000) + wav + Samples(500);
    pack.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The window starts after the 1000 filler bytes and ends with the WAV. It points at the pack,
    // which is declared earlier and so outlives it.
    std::unique_ptr<cStream> entry = std::make_unique<cSubStream>(&pack, 1000, static_cast<std::uint32_t>(wav.size()));
    std::unique_ptr<cSoundDecoder> decoder(cWavDecoder::Probe(entry));
    ASSERT_NE(decoder, nullptr);
    sSoundCursor cursor;
    decoder->StartCursor(cursor);
    EXPECT_EQ(ReadAll(*decoder, cursor, 100), samples);
}

TEST(cWavDecoderTest, WavFailsTheOggProbeAndIsTakenByTheWavProbe)
{
    // The Ogg probe is added on both sides of the WAV one, so the result does not hang on which
    // end of the list is tried first.
    AddSoundDecoderProbe(&cOggDecoder::Probe);
    AddSoundDecoderProbe(&cWavDecoder::Probe);
    AddSoundDecoderProbe(&cOggDecoder::Probe);
    const std::string wav = soundgen::MakeWav(soundgen::Tone(440.0, 8000.0, 0.1, 1));
    std::unique_ptr<cSoundDecoder> decoder(ProbeSoundDecoder(StreamOf(wav)));
    ASSERT_NE(decoder, nullptr);
    EXPECT_NE(dynamic_cast<cWavDecoder*>(decoder.get()), nullptr);
    // The generated file has a 44-byte header, and the rest is sample data.
    EXPECT_EQ(decoder->GetByteLength(), wav.size() - 44);
    EXPECT_EQ(ProbeSoundDecoder(StreamOf("neither a WAV nor an Ogg file")), nullptr);
}

} // namespace
