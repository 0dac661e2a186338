#pragma once

#include "engine/render/cParticleResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cTypedResource.h"

class ParticleSystem;
class cResourceManager;

// "particles": binds the particle template N to the shader N. It has no bytes of its own;
// loading it loads the "particle" resource N and gives its template the shader, and the
// template keeps that shader for as long as the particle resource stays loaded.
class cParticlesResource final : public cTypedResource<cParticlesResource>
{
public:
    cParticlesResource(const std::string& name, const cResourceDataSource& source);
    ~cParticlesResource() override;

    bool Load() override;
    bool Unload() override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "particles"; }

    // The bound template; null while unloaded or when the particle resource is missing.
    ParticleSystem* GetPayloadObject() const { return m_particle ? m_particle->GetPayloadObject() : nullptr; }
    const cResourcePtr<cParticleResource>& GetParticle() const { return m_particle; }

private:
    cResourcePtr<cParticleResource> m_particle;
};

// The type "particles", which has no extension: its resources come from resource lists.
void RegisterParticlesResourceType(cResourceManager* manager);
