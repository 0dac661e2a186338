#pragma once

class Image;
class cStream;

// A picture file format. Load decodes from the stream's current position and may leave the
// position anywhere; the registry puts it back before it tries the next codec.
class ImageCodec
{
public:
    virtual ~ImageCodec() = default;
    virtual bool Load(Image& image, cStream& stream) = 0;
    virtual bool Save(const Image& image, cStream& stream) = 0;
};
