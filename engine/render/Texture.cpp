/*
 * Both constructors get their device texture from Texture2D_D3D7::Create; the picture one passes
 * no names, so it has to call CreateSurface itself to fill the texture.
 */
#include "engine/render/Texture.h"

#include "engine/render/Texture2D_D3D7.h"

Texture::Texture(const std::string& name, const std::string& colorName, const std::string& alphaName, bool mipmapped)
    : m_device_texture(Texture2D_D3D7::Create(name, mipmapped, colorName, alphaName))
{}

Texture::Texture(const std::string& name, const Image* image, bool mipmapped)
    : m_device_texture(Texture2D_D3D7::Create(name, mipmapped, std::string(), std::string()))
{
    m_device_texture->CreateSurface(image);
}

Texture::~Texture() = default;
