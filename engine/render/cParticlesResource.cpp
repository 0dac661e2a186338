/*
 * Binds a particle template to the shader of the same name. Load takes a reference to each, hands
 * the shader to the template and keeps the particle reference as a member; Unload drops that
 * reference.
 */
#include "engine/render/cParticlesResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/cShaderResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourceObjectPtr.h"

cParticlesResource::cParticlesResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cParticlesResource::~cParticlesResource() = default;

bool cParticlesResource::Load()
{
    // List-defined resources have no bytes; a pack entry's bytes carry nothing either.
    cMemoryStream ignored;
    m_source.Load(ignored);
    const cResourcePtr<cShaderResource> shader(GetNameString());
    m_particle.Load(GetNameString());
    // Either half may be missing: the binding is then skipped and the load still succeeds.
    if (m_particle && m_particle->GetPayloadObject() != nullptr && shader)
        m_particle->GetPayloadObject()->SetShader(cResourceObjectPtr<Shader>(shader));
    return true;
}

bool cParticlesResource::Unload()
{
    // Other holders can still keep the template loaded.
    m_particle.Reset();
    return true;
}

void RegisterParticlesResourceType(cResourceManager* manager)
{
    manager->RegisterType("particles", &cParticlesResource::Create);
}
