#pragma once

#include "engine/render/ImageCodec.h"

// TGA pictures: colour-mapped (read as their indices), true-colour and grey, plain or
// run-length encoded, 8, 16, 24 and 32 bits, either origin. Pictures are written
// uncompressed with the top-left origin, 8-bit ones as grey colour-mapped pictures.
//
// TGA has no signature, so the header is judged against the data instead: an unknown image
// type, a depth the type does not take, a zero size, or pixel data shorter than the header
// announces make the load fail, and the stream goes on to be refused.
class TgaCodec final : public ImageCodec
{
public:
    bool Load(Image& image, cStream& stream) override;
    bool Save(const Image& image, cStream& stream) override;
};
