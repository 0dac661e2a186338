#pragma once

#include "engine/core/Singletone.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Image;
class ImageCodec;
class cStream;

// The picture formats the program reads. A load asks every codec in turn, the last registered
// first, so a codec that checks its signature strictly goes before one that has to judge the
// whole header.
class ImageCodecRegistry final : public Singletone<ImageCodecRegistry>
{
public:
    ImageCodecRegistry();
    ~ImageCodecRegistry() override;

    // Lists the codec, which the registry then owns, under its first extension.
    void Register(const std::string& extension, std::unique_ptr<ImageCodec> codec);
    // The stream is back at its starting position after every refusal.
    bool Load(Image& image, cStream& stream);
    // The codec of a lower-case extension such as "tga", or null.
    ImageCodec* FindCodec(const std::string& extension) const;

private:
    std::map<std::string, ImageCodec*> m_by_extension;
    std::vector<std::unique_ptr<ImageCodec>> m_codecs;
};
