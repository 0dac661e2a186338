#pragma once

#include "engine/resources/cTypedResource.h"

#include <memory>

class Image;
class Texture;
class cResourceManager;

// "texture": a TGA or JPEG picture and the texture made from it. The picture stays while the
// resource is loaded, since textures composed from several resources read it.
//
// The texture is made when it is first asked for: shaders draw with the texture cache's
// textures, composed from these pictures, so most resources' own textures are never used,
// and making each at load sent every picture to the device twice.
class cTextureResource final : public cTypedResource<cTextureResource>
{
public:
    cTextureResource(const std::string& name, const cResourceDataSource& source);
    ~cTextureResource() override;

    bool Load() override;
    bool Unload() override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "texture"; }

    // Null while unloaded or for a resource without bytes; an unreadable picture is empty.
    Image* GetImage() const { return m_image.get(); }
    // Made from the picture on the first call; null while unloaded or without bytes.
    Texture* GetTexture() const;

private:
    std::unique_ptr<Image> m_image;
    mutable std::unique_ptr<Texture> m_texture;
    // The mip flag the texture is made with, as it stood at the load.
    bool m_mipmapped { false };
};

// The type "texture" with its extensions "tga" and "jpg".
void RegisterTextureResourceType(cResourceManager* manager);
