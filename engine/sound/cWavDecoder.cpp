/*
 * Recognises RIFF WAVE data and plays its samples straight from the source stream. Probe has
 * ParseWav walk the chunks and, only on success, takes the stream over and lays a window over the
 * "data" chunk. Read then serves byte ranges of that window. It seeks to the caller's cursor
 * first, so several cursors can take turns on one decoder, but they share the window's single
 * position.
 */
#include "engine/sound/cWavDecoder.h"

#include "engine/core/cLog.h"

#include <algorithm>
#include <cstring>

namespace {

// The first character lands in the lowest byte, which matches four file bytes read as a
// little-endian number. The casts through uint8_t keep a negative char from spreading its sign
// over the other bytes.
constexpr std::uint32_t FourCc(const char (&id)[5])
{
    return std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8
        | std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24;
}

struct sWavLayout {
    platform::WaveFormat format;
    std::uint32_t dataOffset { 0 }; // from the start of the RIFF header
    std::uint32_t dataSize { 0 };
};

// NotWav stays silent, while Refused means a WAV file that cannot be played, which Probe reports.
enum class WavParse { NotWav, Refused, Ok };

// Reads the header at `start`; `size` is what the stream holds from there.
WavParse ParseWav(cStream& stream, std::uint32_t start, std::uint32_t size, sWavLayout& layout)
{
    std::uint32_t riff = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t form = 0;
    if (!ReadValue(stream, riff) || !ReadValue(stream, riffSize) || !ReadValue(stream, form) || riff != FourCc("RIFF")
        || form != FourCc("WAVE")) {
        return WavParse::NotWav;
    }
    // Writers that could not seek back leave the RIFF size 0 or too large: then the chunks
    // run to the end of the stream.
    const std::uint64_t end = riffSize >= 4 && std::uint64_t(riffSize) + 8 <= size ? std::uint64_t(riffSize) + 8 : size;
    bool haveFormat = false;
    bool haveData = false;
    // The first chunk follows the 12 bytes of RIFF header. The offset has 64 bits so that a chunk
    // size near 4 GiB cannot wrap it back into the file and repeat the walk.
    std::uint64_t at = 12;
    while (at + 8 <= end && !(haveFormat && haveData)) {
        std::uint32_t id = 0;
        std::uint32_t chunkSize = 0;
        stream.Seek(static_cast<std::int32_t>(start + at), SEEK_FROM_START);
        const std::uint64_t body = at + 8;
        if (!ReadValue(stream, id) || !ReadValue(stream, chunkSize)) {
            break;
        }
        // A chunk claiming more than is left is cut: with `end` at 1044 and `body` at 44, a
        // claimed 5000 bytes become 1000. The loop condition keeps `body` from passing `end`.
        const std::uint64_t bodyBytes = std::min<std::uint64_t>(chunkSize, end - body);
        if (id == FourCc("fmt ") && !haveFormat) {
            std::uint8_t bytes[16];
            if (chunkSize < 16 || bodyBytes < 16 || stream.Read(bytes, 16) != 16) {
                return WavParse::Refused;
            }
            platform::WaveFormat& f = layout.format;
            std::memcpy(&f.formatTag, bytes + 0, 2);
            std::memcpy(&f.channels, bytes + 2, 2);
            std::memcpy(&f.samplesPerSec, bytes + 4, 4);
            std::memcpy(&f.avgBytesPerSec, bytes + 8, 4);
            std::memcpy(&f.blockAlign, bytes + 12, 2);
            std::memcpy(&f.bitsPerSample, bytes + 14, 2);
            f.extraSize = 0;
            haveFormat = true;
        } else if (id == FourCc("data") && !haveData) {
            layout.dataOffset = static_cast<std::uint32_t>(body);
            layout.dataSize = static_cast<std::uint32_t>(bodyBytes);
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + std::uint64_t(chunkSize) + (chunkSize & 1u);
    }
    if (!haveFormat || !haveData || !platform::IsPlayableFormat(layout.format)) {
        return WavParse::Refused;
    }
    // The header's byte rate is replaced by a computed one, because GetLength and GetPosition
    // divide by it: 44100 samples of 4-byte blocks give 176400.
    layout.format.avgBytesPerSec = layout.format.samplesPerSec * layout.format.blockAlign;
    // Drops an incomplete last block: 1003 bytes in blocks of 4 become 1000.
    layout.dataSize -= layout.dataSize % layout.format.blockAlign;
    return WavParse::Ok;
}

} // namespace

cSoundDecoder* cWavDecoder::Probe(std::unique_ptr<cStream>& stream)
{
    const std::uint32_t start = stream->Seek(0, SEEK_FROM_CURRENT);
    // A position past the end gives size 0 instead of wrapping to a huge number.
    const std::uint32_t size = stream->GetSize() - std::min(start, stream->GetSize());
    sWavLayout layout;
    const WavParse parsed = ParseWav(*stream, start, size, layout);
    stream->Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
    if (parsed != WavParse::Ok) {
        if (parsed == WavParse::Refused) {
            LOG_WARNING("Sound: a WAV file without playable PCM samples is refused");
        }
        return nullptr;
    }
    auto* decoder = new cWavDecoder();
    decoder->m_format = layout.format;
    // The window keeps a raw pointer to the stream. Moving the unique_ptr afterwards does not move
    // the stream itself, so the pointer stays valid for as long as m_source owns it.
    decoder->m_window = std::make_unique<cSubStream>(stream.get(), start + layout.dataOffset, layout.dataSize);
    decoder->m_source = std::move(stream);
    return decoder;
}

float cWavDecoder::GetLength()
{
    return float(GetByteLength()) / float(m_format.avgBytesPerSec);
}

// Tells where the window stands, which after a Read is where that Read ended, whichever cursor it
// served.
float cWavDecoder::GetPosition()
{
    return float(m_window->Seek(0, SEEK_FROM_CURRENT)) / float(m_format.avgBytesPerSec);
}

void cWavDecoder::StartCursor(sSoundCursor& cursor)
{
    cursor.end = false;
    cursor.position = 0;
}

void cWavDecoder::SeekSource(std::uint32_t position)
{
    m_source->Seek(static_cast<std::int32_t>(position), SEEK_FROM_START);
}

// Returns fewer bytes than asked only when the data runs out, and leaves the rest of the buffer
// untouched. A looping cursor wraps instead: at 900 of 1000 bytes, a request for 300 takes 100,
// restarts, takes 200 and leaves the cursor at 200.
std::uint32_t cWavDecoder::Read(sSoundCursor& cursor, void* buffer, std::uint32_t bytes)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    m_window->Seek(static_cast<std::int32_t>(cursor.position), SEEK_FROM_START);
    std::uint32_t total = 0;
    bool restarted = false;
    while (total < bytes) {
        const std::uint32_t got = m_window->Read(out + total, bytes - total);
        total += got;
        if (total == bytes) {
            break;
        }
        // Nothing read right after a restart means that there is no data to loop over; without
        // this test the loop would never finish.
        if (!cursor.loop || (restarted && got == 0)) {
            break;
        }
        StartCursor(cursor);
        m_window->Seek(0, SEEK_FROM_START);
        restarted = true;
    }
    cursor.position = m_window->Seek(0, SEEK_FROM_CURRENT);
    // Set as soon as the last byte is delivered, even if the request was filled completely. A
    // looping cursor never reports an end.
    cursor.end = !cursor.loop && cursor.position >= m_window->GetSize();
    return total;
}
