#pragma once

// Shared by the image codec fuzz targets: any bytes must be decoded or refused without a fault;
// a decoded picture must be consistent and survive the TGA writer and reader unchanged.

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TgaCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline int FuzzImageCodec(ImageCodec& codec, const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream stream;
    stream.Write(data, static_cast<std::uint32_t>(size));
    stream.Seek(0, SEEK_FROM_START);

    Image image;
    if (!codec.Load(image, stream)) {
        if (!image.IsEmpty()) {
            std::abort(); // a refused picture leaves the image as it was
        }
        return 0;
    }
    const std::size_t expected = std::size_t(image.GetWidth()) * image.GetHeight() * image.GetBits() / 8;
    if (image.IsEmpty() || image.GetPixels().size() != expected
        || (image.GetBits() != 8 && image.GetBits() != 24 && image.GetBits() != 32)) {
        std::abort();
    }

    TgaCodec tga;
    cMemoryStream written;
    Image again;
    if (!tga.Save(image, written)) {
        std::abort();
    }
    written.Seek(0, SEEK_FROM_START);
    if (!tga.Load(again, written) || again.GetPixels() != image.GetPixels() || again.GetBits() != image.GetBits()) {
        std::abort();
    }
    return 0;
}
