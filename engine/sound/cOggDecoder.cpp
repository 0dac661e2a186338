#include "engine/sound/cOggDecoder.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0) {
        return 0;
    }
    const size_t bytes = std::min<size_t>(size * count, UINT32_MAX);
    return static_cast<cStream*>(source)->Read(buffer, static_cast<std::uint32_t>(bytes)) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    if (offset < INT32_MIN || offset > INT32_MAX) {
        return -1;
    }
    const std::int32_t origin = whence == SEEK_SET ? SEEK_FROM_START
        : whence == SEEK_CUR                       ? SEEK_FROM_CURRENT
                                                   : SEEK_FROM_END;
    static_cast<cStream*>(source)->Seek(static_cast<std::int32_t>(offset), origin);
    return 0;
}

// The decoder owns and deletes the stream itself.
int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<cStream*>(source)->Seek(0, SEEK_FROM_CURRENT));
}

const ov_callbacks kStreamCallbacks { ReadCallback, SeekCallback, CloseCallback, TellCallback };

// Holds the busy flag for one read; a second reader of the same decoder waits its turn.
class cBusyGuard
{
public:
    explicit cBusyGuard(std::atomic<bool>& busy)
        : m_busy(busy)
    {
        while (m_busy.exchange(true, std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    ~cBusyGuard() { m_busy.store(false, std::memory_order_release); }
    cBusyGuard(const cBusyGuard&) = delete;
    cBusyGuard& operator=(const cBusyGuard&) = delete;

private:
    std::atomic<bool>& m_busy;
};

} // namespace

cSoundDecoder* cOggDecoder::Probe(std::unique_ptr<cStream>& stream)
{
    const std::uint32_t start = stream->Seek(0, SEEK_FROM_CURRENT);
    // vorbisfile would hunt for a page through the first 64 KB, reading a short WAV sound
    // whole before refusing it. An Ogg file begins with its first page's capture pattern.
    char magic[4] {};
    const bool oggPage = stream->Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    stream->Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
    if (!oggPage) {
        return nullptr;
    }
    // vorbisfile keeps pointers into the file record, so it is opened in its final place.
    std::unique_ptr<cOggDecoder> decoder(new cOggDecoder());
    if (ov_open_callbacks(stream.get(), &decoder->m_file, nullptr, 0, kStreamCallbacks) < 0) {
        stream->Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
        return nullptr;
    }
    decoder->m_open = true;
    const vorbis_info* info = ov_info(&decoder->m_file, -1);
    const int channels = info != nullptr ? info->channels : 0;
    const long rate = info != nullptr ? info->rate : 0L;
    platform::WaveFormat& format = decoder->m_format;
    format.formatTag = platform::WAVE_FORMAT_PCM;
    format.channels = static_cast<std::uint16_t>(std::clamp(channels, 0, 0xFFFF));
    format.samplesPerSec = static_cast<std::uint32_t>(std::clamp(rate, 0L, 0x7FFFFFFFL));
    format.blockAlign = static_cast<std::uint16_t>(format.channels * 2);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.bitsPerSample = 16;
    format.extraSize = 0;
    if (!platform::IsPlayableFormat(format)) {
        LOG_WARNING("Sound: an Ogg Vorbis stream with %i channels at %li Hz is refused", channels, rate);
        ov_clear(&decoder->m_file);
        decoder->m_open = false;
        stream->Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
        return nullptr;
    }
    decoder->m_source = std::move(stream);
    return decoder.release();
}

cOggDecoder::~cOggDecoder()
{
    if (m_open) {
        ov_clear(&m_file);
    }
}

float cOggDecoder::GetLength()
{
    const double seconds = ov_time_total(&m_file, -1);
    return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

float cOggDecoder::GetPosition()
{
    cBusyGuard busy(m_busy);
    return static_cast<float>(ov_time_tell(&m_file));
}

std::uint32_t cOggDecoder::GetByteLength()
{
    const ogg_int64_t frames = ov_pcm_total(&m_file, -1);
    if (frames <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min<ogg_int64_t>(frames * m_format.blockAlign, UINT32_MAX));
}

void cOggDecoder::StartCursor(sSoundCursor& cursor)
{
    cursor.end = false;
    cursor.position = 0;
}

void cOggDecoder::SeekSource(std::uint32_t position)
{
    cBusyGuard busy(m_busy);
    m_source->Seek(static_cast<std::int32_t>(position), SEEK_FROM_START);
}

std::uint32_t cOggDecoder::Read(sSoundCursor& cursor, void* buffer, std::uint32_t bytes)
{
    cBusyGuard busy(m_busy);
    auto* out = static_cast<char*>(buffer);
    // One channel per decoder is the usual case, and then the decoder already stands where
    // the cursor left it; a seek would decode the page again for nothing.
    if (ov_pcm_tell(&m_file) != static_cast<ogg_int64_t>(cursor.position)) {
        ov_pcm_seek(&m_file, static_cast<ogg_int64_t>(cursor.position));
    }
    std::uint32_t total = 0;
    bool justRestarted = false;
    while (total < bytes && !cursor.end) {
        int section = 0;
        const int room = static_cast<int>(std::min<std::uint32_t>(bytes - total, INT_MAX));
        const long got = ov_read(&m_file, out + total, room, 0, 2, 1, &section);
        if (got > 0) {
            total += static_cast<std::uint32_t>(got);
            justRestarted = false;
            continue;
        }
        // End of stream or damaged data. A looping source that gives nothing even from its
        // start is empty or broken: end the read instead of restarting forever.
        if (!cursor.loop || justRestarted) {
            cursor.end = !cursor.loop;
            break;
        }
        StartCursor(cursor);
        ov_pcm_seek(&m_file, 0);
        justRestarted = true;
    }
    const ogg_int64_t position = ov_pcm_tell(&m_file);
    cursor.position = position > 0 ? static_cast<std::uint64_t>(position) : 0;
    return total;
}
