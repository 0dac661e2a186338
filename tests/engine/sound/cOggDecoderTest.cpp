/*
 * Checks Ogg decoding on tones encoded in memory: format and length, reads that end or loop,
 * cursors sharing one decoder, and data that is refused or holds no audio. Most tests pass ToneOgg
 * through StreamOf and Open, start an sSoundCursor on the decoder and pull samples with ReadPcm.
 * Position, loop and end flag live in the cursor, so StartCursor comes before the first read.
 * Probe is called directly where the test needs the stream back after a refusal.
 */
#include "engine/sound/cOggDecoder.h"

#include "engine/core/cFileStream.h"
#include "engine/core/cMemoryStream.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/TestEnvironment.h"
#include "tools/SoundSynth.h"

#include "tests/engine/sound/SoundFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

using soundtest::StreamOf;

std::unique_ptr<cSoundDecoder> Open(std::unique_ptr<cStream> stream)
{
    // Probe works on the local pointer, so a stream it refuses is destroyed on return and the
    // caller sees only null.
    return std::unique_ptr<cSoundDecoder>(cOggDecoder::Probe(stream));
}

std::vector<std::int16_t> ReadPcm(cSoundDecoder& decoder, sSoundCursor& cursor, std::uint32_t bytes)
{
    std::vector<std::int16_t> pcm(bytes / 2);
    // Read reports bytes, halved here to samples, so the vector's size tells how much was really
    // decoded.
    pcm.resize(decoder.Read(cursor, pcm.data(), bytes) / 2);
    return pcm;
}

const std::string& ToneOgg()
{
    // Encoded on the first call and kept for later tests: 44100 stereo frames of 4 bytes, so
    // 176400 bytes once decoded.
    static const std::string ogg = soundgen::EncodeOgg(soundgen::Tone(440.0, 12000.0, 1.0, 2), 0.5f);
    return ogg;
}

TEST(cOggDecoderTest, DecodesATrackFromAFile)
{
    const std::string path = testsupport::MakeTempDir("ogg") + "/tone.ogg";
    testsupport::WriteFile(path, ToneOgg());
    auto decoder = Open(std::make_unique<cFileStream>(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ));
    ASSERT_NE(decoder, nullptr);
    const platform::WaveFormat* format = decoder->GetFormat();
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->samplesPerSec, 44100u);
    EXPECT_EQ(format->blockAlign, 4);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_EQ(decoder->GetByteLength(), 44100u * 4);
    EXPECT_NEAR(decoder->GetLength(), 1.0f, 0.001f);

    sSoundCursor cursor;
    decoder->StartCursor(cursor);
    // Asks for 1000 bytes more than the track holds: without loop the read stops short and sets
    // end, and a further read gives nothing.
    const auto pcm = ReadPcm(*decoder, cursor, 44100 * 4 + 1000);
    EXPECT_EQ(pcm.size(), 44100u * 2);
    EXPECT_TRUE(cursor.end);
    const auto tone = testsupport::MeasureTone(pcm, 0);
    EXPECT_NEAR(tone.frequency, 440.0, 1.0);
    EXPECT_NEAR(tone.rms, 12000.0 / std::sqrt(2.0), 250.0);
    EXPECT_TRUE(ReadPcm(*decoder, cursor, 4096).empty());
}

TEST(cOggDecoderTest, LoopingReadWrapsInsideOneRead)
{
    auto decoder = Open(StreamOf(ToneOgg()));
    ASSERT_NE(decoder, nullptr);
    sSoundCursor cursor;
    cursor.loop = true;
    decoder->StartCursor(cursor);
    // Positions count frames: 1000 remain before the end, so a read of 3000 takes those, wraps and
    // stops at frame 2000.
    cursor.position = 44100 - 1000;
    const auto pcm = ReadPcm(*decoder, cursor, 3000 * 4);
    EXPECT_EQ(pcm.size(), 3000u * 2);
    EXPECT_EQ(cursor.position, 2000u);
    EXPECT_FALSE(cursor.end);

    // The part after the wrap is the start of the track.
    sSoundCursor fromStart;
    decoder->StartCursor(fromStart);
    const auto start = ReadPcm(*decoder, fromStart, 2000 * 4);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), pcm.begin() + 1000 * 2));
}

TEST(cOggDecoderTest, CursorsOnOneDecoderKeepTheirOwnPlaces)
{
    auto decoder = Open(StreamOf(ToneOgg()));
    ASSERT_NE(decoder, nullptr);
    sSoundCursor alone;
    decoder->StartCursor(alone);
    const auto whole = ReadPcm(*decoder, alone, 8000 * 4);

    sSoundCursor a;
    sSoundCursor b;
    decoder->StartCursor(a);
    decoder->StartCursor(b);
    std::vector<std::int16_t> fromA;
    std::vector<std::int16_t> fromB;
    // Alternating reads make each cursor resume after the other has used the decoder; four rounds
    // of 2000 frames add up to the 8000 read in one go.
    for (int i = 0; i < 4; ++i) {
        const auto partA = ReadPcm(*decoder, a, 2000 * 4);
        const auto partB = ReadPcm(*decoder, b, 2000 * 4);
        fromA.insert(fromA.end(), partA.begin(), partA.end());
        fromB.insert(fromB.end(), partB.begin(), partB.end());
    }
    EXPECT_EQ(fromA, whole);
    EXPECT_EQ(fromB, whole);
}

TEST(cOggDecoderTest, EmptyOrBrokenLoopingTrackReturnsInsteadOfHanging)
{
    soundgen::Pcm nothing;
    nothing.channels = 2;
    const std::string empty = soundgen::EncodeOgg(nothing, 0.5f);
    // A track cut right after its headers.
    const std::string& tone = ToneOgg();
    // The search from offset 1 passes the page at 0 and finds the second, the next search the
    // third, so two whole pages are kept.
    const std::size_t thirdPage = tone.find("OggS", tone.find("OggS", 1) + 1);
    const std::string broken = tone.substr(0, thirdPage);
    for (const std::string* file : { &empty, static_cast<const std::string*>(&broken) }) {
        SCOPED_TRACE(file == &empty ? "empty" : "broken");
        auto decoder = Open(StreamOf(*file));
        ASSERT_NE(decoder, nullptr);
        sSoundCursor cursor;
        // Looping is the hard case: with no frames to decode, each wrap yields nothing, and a read
        // that insisted on filling the buffer would never return.
        cursor.loop = true;
        decoder->StartCursor(cursor);
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> buffer(529200);
        const std::uint32_t got = decoder->Read(cursor, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        EXPECT_LT(got, buffer.size());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_FALSE(decoder->IsBusy());
    }
}

TEST(cOggDecoderTest, OtherDataIsRefusedAndTheStreamIsLeftInPlace)
{
    const std::string wav = soundgen::MakeWav(soundgen::Tone(440.0, 8000.0, 0.1, 1));
    // The second case is a bare capture pattern with no page behind it, the third has no bytes
    // left at all.
    for (const std::string& bytes : { wav, std::string("OggS"), std::string() }) {
        std::unique_ptr<cStream> stream = StreamOf("abc" + bytes);
        // Starting at 3 rather than 0 tells a restored position apart from a plain rewind.
        stream->Seek(3, SEEK_FROM_START);
        EXPECT_EQ(cOggDecoder::Probe(stream), nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->Seek(0, SEEK_FROM_CURRENT), 3u);
    }
}

// The probe looks for the first page's capture pattern where the stream stands: a track after
// other bytes is taken from its own start, but not with stray bytes before its first page.
TEST(cOggDecoderTest, ATrackIsTakenOnlyWhereItsFirstPageBegins)
{
    std::unique_ptr<cStream> placed = StreamOf("abc" + ToneOgg());
    placed->Seek(3, SEEK_FROM_START);
    EXPECT_NE(Open(std::move(placed)), nullptr);

    std::unique_ptr<cStream> strayed = StreamOf("abc" + ToneOgg());
    EXPECT_EQ(cOggDecoder::Probe(strayed), nullptr);
    ASSERT_NE(strayed, nullptr);
    EXPECT_EQ(strayed->Seek(0, SEEK_FROM_CURRENT), 0u);
}

} // namespace
