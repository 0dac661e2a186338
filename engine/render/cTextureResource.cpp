/*
 * Turns a picture's bytes into an Image at load and into a Texture on the first GetTexture call
 * after it. Both are dropped by Unload, which the destructor also runs.
 */
#include "engine/render/cTextureResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/resources/cResourceManager.h"

cTextureResource::cTextureResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cTextureResource::~cTextureResource()
{
    Unload();
}

bool cTextureResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes)) {
        return false;
    }
    m_image = std::make_unique<Image>(bytes);
    // Fixed here, so a later change of the setting shows only after a reload.
    m_mipmapped = GetRenderSettings().render_show_mip_maps;
    return true;
}

Texture* cTextureResource::GetTexture() const
{
    if (m_texture == nullptr && m_image != nullptr) {
        m_texture = std::make_unique<Texture>(GetNameString(), m_image.get(), m_mipmapped);
    }
    return m_texture.get();
}

bool cTextureResource::Unload()
{
    // The texture was given a pointer to the image, so it goes first.
    m_texture.reset();
    m_image.reset();
    return true;
}

void RegisterTextureResourceType(cResourceManager* manager)
{
    manager->RegisterType("texture", &cTextureResource::Create);
    manager->RegisterExtension("tga", "texture");
    manager->RegisterExtension("jpg", "texture");
}
