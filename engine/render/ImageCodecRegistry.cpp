/*
 * Owns the picture codecs, finds them by extension and lets them try a stream in turn, newest
 * first, so with the two built-in ones JPEG is asked before TGA.
 */
#include "engine/render/ImageCodecRegistry.h"

#include "engine/core/cStream.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/TgaCodec.h"

ImageCodecRegistry::ImageCodecRegistry()
{
    Register("tga", std::make_unique<TgaCodec>());
    Register("jpg", std::make_unique<JpegCodec>());
}

ImageCodecRegistry::~ImageCodecRegistry() = default;

void ImageCodecRegistry::Register(const std::string& extension, std::unique_ptr<ImageCodec> codec)
{
    // The map only borrows the pointer, taken before the move empties codec. Registering an
    // extension again redirects FindCodec, but the earlier codec stays listed and Load still asks
    // it.
    m_by_extension[extension] = codec.get();
    m_codecs.push_back(std::move(codec));
}

bool ImageCodecRegistry::Load(Image& image, cStream& stream)
{
    for (auto codec = m_codecs.rbegin(); codec != m_codecs.rend(); ++codec) {
        const std::uint32_t start = stream.Seek(0, SEEK_FROM_CURRENT);
        if ((*codec)->Load(image, stream)) {
            return true;
        }
        stream.Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
    }
    return false;
}

ImageCodec* ImageCodecRegistry::FindCodec(const std::string& extension) const
{
    const auto found = m_by_extension.find(extension);
    return found != m_by_extension.end() ? found->second : nullptr;
}
