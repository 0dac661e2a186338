// Loads against their codec floors: a pack entry against zlib's uncompress of the same block
// into a malloc'd buffer; a JPEG or TGA file becoming a texture against libjpeg's decode (or
// the file's bytes) handed to glTexImage2D.

#include "bench/BenchDisplay.h"
#include "bench/PairedTiming.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cArchiver.h"
#include "engine/resources/cResourceDataSource.h"
#include "tools/ImageSynth.h"

// Takes effect only if defined before glext.h is first included, which then declares the extension
// prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_folder;

// main must have set g_folder and created it first. The temporary stream closes at the end of its
// statement, so the bytes are on file before the path is returned. A file of the same name is
// overwritten, as happens on each repetition.
std::string WriteBenchFile(const std::string& name, const std::string& bytes)
{
    const std::string path = g_folder + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The length comes from seeking to the end, then back before reading. A short read gives an empty
// vector rather than partial data.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        bytes.clear();
    std::fclose(f);
    return bytes;
}

// A picture that packs about as well as a painted one: smooth shading with noise in the low bits.
std::string PictureBytes(std::uint32_t side)
{
    std::string bytes(std::size_t(side) * side * 4, '\0');
    // A fixed seed gives the same bytes on every run, so packed sizes can be compared.
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Takes 0 to 7 from bits 16 to 18, because the lowest bits of such a generator repeat
            // after very few steps.
            const std::uint32_t n = (noise >> 16) & 7;
            char* p = &bytes[(std::size_t(y) * side + x) * 4];
            // At x = y = 100 the shade is 200 / 8 = 25, so with noise the byte falls between 25
            // and 32.
            p[0] = static_cast<char>(((x + y) / 8 + n) & 0xFF);
            p[1] = static_cast<char>((x / 4 + n) & 0xFF);
            p[2] = static_cast<char>((y / 4 + n) & 0xFF);
            // The left half is opaque; on the right, alpha climbs with the row and wraps every 256
            // rows.
            p[3] = static_cast<char>(x < side / 2 ? 255 : (y & 0xFF));
        }
    }
    return bytes;
}

// The size is a lower bound: whole levels are added until it is reached, then the closing tag
// follows. The moduli vary the attributes from level to level; for i = 13 the cells value is
// 102947 % 100000 = 2947.
std::string XmlBytes(std::size_t size)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<levels>\n";
    for (int i = 0; xml.size() < size; ++i) {
        xml += "  <level id=\"" + std::to_string(i) + "\" name=\"Level " + std::to_string(i % 97) + "\" moves=\""
            + std::to_string(20 + i % 31) + "\">\n    <goal kind=\"gems\" colour=\"" + std::to_string(i % 6)
            + "\" count=\"" + std::to_string(10 + i % 40) + "\"/>\n    <row cells=\""
            + std::to_string(i * 7919 % 100000) + "\"/>\n  </level>\n";
    }
    return xml + "</levels>\n";
}

// The entry is the only content of its pack file, as an entry is a slice of one.
void PackEntry(benchmark::State& state, const std::string& raw, const char* name)
{
    cMemoryStream in;
    in.Write(raw.data(), static_cast<std::uint32_t>(raw.size()));
    // Rewinds the stream so that compression starts at the first byte written.
    in.Seek(0, SEEK_FROM_START);
    cMemoryStream block;
    std::string method;
    cArchiver::Instance()->Compress(in, block, ARCHIVE_DEFAULT_METHOD, method);
    const std::string path
        = WriteBenchFile(name, std::string(reinterpret_cast<const char*>(block.GetData()), block.GetSize()));
    cFileStream pack(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    cResourceDataSource source = cResourceDataSource::FromPackEntry(&pack, 0, block.GetSize(), method);
    // The block begins with four bytes holding the unpacked size, and the zlib data follows. The
    // floor needs this size for its buffer and skips those bytes when unpacking.
    std::uint32_t rawSize = 0;
    std::memcpy(&rawSize, block.GetData(), 4);

    bench::PairedTiming timing(state);
    timing.Run(
        [&] {
            // A new stream on each pass keeps the cost of growing the output in the measured time,
            // as the floor's malloc and free are in its own.
            cMemoryStream out;
            source.Load(out);
            if (out.GetSize() != raw.size())
                state.SkipWithError("the entry did not unpack");
            benchmark::DoNotOptimize(out.GetData());
        },
        [&] {
            // uncompress reads the buffer's capacity from this variable and writes the unpacked
            // length back, so it is set again on every pass.
            uLongf size = rawSize;
            auto* out = static_cast<Bytef*>(std::malloc(size));
            uncompress(out, &size, block.GetData() + 4, block.GetSize() - 4);
            benchmark::DoNotOptimize(out);
            std::free(out);
        });
    state.counters["packed_ratio"] = double(raw.size()) / block.GetSize();
}

void BM_PackEntryPicture4MB(benchmark::State& state)
{
    PackEntry(state, PictureBytes(1024), "picture.pack");
}
// The fixed, even count lets each side go first in exactly half of the pairs, 10 of 20.
BENCHMARK(BM_PackEntryPicture4MB)->Apply(bench::Repeated)->Iterations(20);

void BM_PackEntryXml1MB(benchmark::State& state)
{
    PackEntry(state, XmlBytes(1 << 20), "levels.pack");
}
BENCHMARK(BM_PackEntryXml1MB)->Apply(bench::Repeated)->Iterations(40);

// The project's texture resource load against the floor's upload, each texture deleted after.
template <typename Floor>
void TextureLoad(benchmark::State& state, const std::string& path, Floor floor)
{
    bench::PairedTiming timing(state);
    timing.Run(
        [&] {
            cTextureResource resource("\\bench", cResourceDataSource::FromFile(path));
            resource.Load();
            if (resource.GetImage() == nullptr || resource.GetImage()->IsEmpty())
                state.SkipWithError("the picture did not load");
            // The resource makes its texture when asked; asking makes this the whole way
            // from the file to a texture on the device.
            if (resource.GetTexture()->GetDeviceTexture() == nullptr)
                state.SkipWithError("the texture was not made");
            // Waits for GL to complete the upload, so both sides are charged for it and not just
            // for queuing it.
            glFinish();
            resource.Unload();
        },
        [&] {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            // The floor must fill the texture bound just above; it gets no name of its own.
            floor();
            glFinish();
            glDeleteTextures(1, &name);
        });
}

// Expects a texture already bound to GL_TEXTURE_2D. Reading the file is part of the timed work.
void JpegFloor(const std::string& path)
{
    const std::vector<std::uint8_t> file = ReadWholeFile(path);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the decompressor is created, since creation can
    // already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this buffer without copying, so it must outlive the decoding.
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output dimensions are final only after jpeg_start_decompress. A 1024-pixel RGB row takes
    // 1024 * 3 = 3072 bytes.
    const std::size_t stride = std::size_t(info.output_width) * info.output_components;
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(stride * info.output_height));
    // Each read advances output_scanline, which therefore serves as both row index and loop
    // counter.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // Rows are packed without padding, while GL's default alignment of 4 would expect a 765-byte
    // row to occupy 768.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, static_cast<GLsizei>(info.output_width),
        static_cast<GLsizei>(info.output_height), 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    jpeg_destroy_decompress(&info);
    // glTexImage2D has taken its copy by the time it returns, so the pixels can go.
    std::free(pixels);
}

void BM_JpegToTexture(benchmark::State& state)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const std::string path = WriteBenchFile(
        "photo" + std::to_string(side) + ".jpg", imagegen::EncodeJpeg(imagegen::PatternPicture(side, side, 24), 90));
    TextureLoad(state, path, [&] { JpegFloor(path); });
}
BENCHMARK(BM_JpegToTexture)->Apply(bench::Repeated)->Arg(1024)->Iterations(20);
BENCHMARK(BM_JpegToTexture)->Apply(bench::Repeated)->Arg(256)->Iterations(200);

void BM_Tga32ToTexture(benchmark::State& state)
{
    // Bottom-left origin, as painting programs write them: the rows go up as they are.
    std::string tga = imagegen::EncodeTga(imagegen::PatternPicture(1024, 1024, 32));
    // Clears only the top-origin flag in the header; the pixel bytes keep their order.
    tga[17] = static_cast<char>(tga[17] & ~0x20);
    const std::string path = WriteBenchFile("picture.tga", tga);
    TextureLoad(state, path, [&] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        auto* file = static_cast<std::uint8_t*>(std::malloc(tga.size()));
        if (std::fread(file, 1, tga.size(), f) != tga.size())
            state.SkipWithError("the file did not read");
        std::fclose(f);
        // Pixels start after the 18-byte header. On a little-endian machine this format and type
        // match the file's B, G, R, A byte order, and GL also takes the bottom row first.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, file + 18);
        std::free(file);
    });
}
BENCHMARK(BM_Tga32ToTexture)->Apply(bench::Repeated)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    bench::PrepareProcess();
    // The process id keeps simultaneous runs out of each other's files.
    g_folder = (std::filesystem::temp_directory_path() / ("orv_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_folder);
    benchmark::Initialize(&argc, argv);
    {
        // The inner scope destroys the display before the shutdown and the folder's removal.
        bench::BenchDisplay display(640, 480);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
