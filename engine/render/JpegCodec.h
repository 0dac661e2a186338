#pragma once

#include "engine/render/ImageCodec.h"

// JPEG pictures through libjpeg, grey or colour, read from any stream by a source manager of
// our own. A picture whose data ends early, or that libjpeg finds damaged, is refused rather
// than shown with grey rows. Writing is not supported: Save succeeds without writing.
class JpegCodec final : public ImageCodec
{
public:
    bool Load(Image& image, cStream& stream) override;
    bool Save(const Image& image, cStream& stream) override;
};
