#pragma once

#include "engine/resources/cTypedResource.h"

#include <memory>

class ParticleSystem;
class cResourceManager;

// "particle": a particle-system file turned into the template that effects copy. The template
// is never run itself.
class cParticleResource final : public cTypedResource<cParticleResource>
{
public:
    cParticleResource(const std::string& name, const cResourceDataSource& source);
    ~cParticleResource() override;

    bool Load() override;
    bool Unload() override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "particle"; }

    // Null while unloaded or for a resource without bytes; a refused file gives a template
    // that never emits.
    ParticleSystem* GetPayloadObject() const { return m_template.get(); }

private:
    std::unique_ptr<ParticleSystem> m_template;
};

// The type "particle" with its extension "psf".
void RegisterParticleResourceType(cResourceManager* manager);
