// Writes the sample pictures under the given data folder, as textures/samples/<name>.tga and
// .jpg: TGA pictures of 24 bits, 32 bits with alpha and 8-bit alpha written by the engine's own
// TGA writer (top-left origin), one run-length encoded with the bottom-left origin, and a colour
// and a grey JPEG written through libjpeg's compressor. Everything is drawn here.
#include "tools/ImageSynth.h"
#include "tools/SaveDataFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool Save(const std::filesystem::path& path, const std::string& bytes)
{
    return tools::SaveDataFile("make_pictures", path, bytes);
}

Image GreyRamp(std::uint32_t size)
{
    Image image;
    image.Create(size, size, 8);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            image.GetRow(y)[x] = static_cast<std::uint8_t>((x + y) * 255 / (2 * (size - 1)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <data folder>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "textures" / "samples";
    std::error_code error;
    std::filesystem::create_directories(root, error);

    bool ok = true;
    // Eight cells of 32 texels for the grid animation, read left to right, then downwards.
    ok &= Save(root / "grid.tga", imagegen::EncodeTga(imagegen::GridPicture(4, 2, 32)));
    ok &= Save(root / "glow.tga", imagegen::EncodeTga(imagegen::PatternPicture(64, 64, 32)));
    ok &= Save(root / "spot.tga", imagegen::EncodeTga(imagegen::SpotPicture(64)));
    ok &= Save(root / "tiles.tga", imagegen::EncodeTgaRunLength(imagegen::GridPicture(8, 8, 8)));
    ok &= Save(root / "photo.jpg", imagegen::EncodeJpeg(imagegen::PatternPicture(64, 64, 24), 90));
    ok &= Save(root / "mist.jpg", imagegen::EncodeJpeg(GreyRamp(64), 90));
    return ok ? 0 : 1;
}
