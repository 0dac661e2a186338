/*
 * Looks a texture up under a key made from the mip flag and both names, and on a miss creates and
 * stores it, so later requests share it.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Texture.h"

TextureCache::~TextureCache() = default;

cSharedPtr<Texture> TextureCache::Get(const std::string& colorName, const std::string& alphaName, bool mipmapped)
{
    auto& textures = Instance()->m_textures;
    // "a" and "b" give "mm_a_b" with mipmaps and "0_a_b" without.
    const std::string key = (mipmapped ? "mm_" : "0_") + colorName + "_" + alphaName;
    const auto found = textures.find(key);
    if (found != textures.end()) {
        return found->second;
    }
    if (colorName.empty() && alphaName.empty()) {
        return {};
    }
    cSharedPtr<Texture> texture(new Texture(colorName + alphaName, colorName, alphaName, mipmapped));
    textures.emplace(key, texture);
    return texture;
}
