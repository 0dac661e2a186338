#pragma once

#include "engine/resources/cTypedResource.h"

#include <memory>

class Image;
class Texture;
class cResourceManager;

// "texture": a TGA or JPEG picture and the texture made from it. The picture stays while the
// resource is loaded, since textures composed from several resources read it.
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
    Texture* GetTexture() const { return m_texture.get(); }

private:
    std::unique_ptr<Image> m_image;
    std::unique_ptr<Texture> m_texture;
};

// The type "texture" with its extensions "tga" and "jpg".
void RegisterTextureResourceType(cResourceManager* manager);
