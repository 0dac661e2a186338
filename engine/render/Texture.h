#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/render/Texture2D.h"

#include <string>

class Image;

// The engine's texture: a shared device texture made either from the names of a colour and
// an alpha "texture" resource (it composes and rebuilds itself from them) or once from a
// picture the caller keeps.
class Texture
{
public:
    Texture(const std::string& name, const std::string& colorName, const std::string& alphaName, bool mipmapped);
    Texture(const std::string& name, const Image* image, bool mipmapped);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    Texture2D* GetDeviceTexture() const { return m_device_texture.Get(); }

private:
    cSharedPtr<Texture2D> m_device_texture;
};
