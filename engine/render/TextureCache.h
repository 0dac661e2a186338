#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/render/Texture.h"

#include <map>
#include <string>

// Shares one texture per colour picture, alpha picture and mip flag among all shaders.
// Entries are made on the first request and kept until exit; after a device loss the
// textures rebuild themselves from their names.
class TextureCache final : public Singletone<TextureCache>
{
public:
    ~TextureCache() override;

    // Empty when both names are empty (nothing is stored then).
    static cSharedPtr<Texture> Get(const std::string& colorName, const std::string& alphaName, bool mipmapped);

    std::size_t GetCount() const { return m_textures.size(); }

private:
    std::map<std::string, cSharedPtr<Texture>> m_textures;
};
