#include "engine/render/cParticleResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/cResourceManager.h"

cParticleResource::cParticleResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cParticleResource::~cParticleResource() = default;

bool cParticleResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes))
        return false;
    // Named after the resource, so that a refusal names the file, and so that the sprites find
    // the shader of the same name that the "particles" binding would give them.
    m_template = std::make_unique<ParticleSystem>(GetNameString(), bytes);
    return true;
}

bool cParticleResource::Unload()
{
    m_template.reset();
    return true;
}

void RegisterParticleResourceType(cResourceManager* manager)
{
    manager->RegisterType("particle", &cParticleResource::Create);
    manager->RegisterExtension("psf", "particle");
}
