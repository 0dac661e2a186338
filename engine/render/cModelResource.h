#pragma once

#include "engine/resources/cTypedResource.h"

#include <memory>

class Mesh;
class cResourceManager;

// "model": a model file turned into a mesh. A file the loaders refuse still gives a mesh, an
// empty one that draws nothing; a resource without bytes gives none.
class cModelResource final : public cTypedResource<cModelResource>
{
public:
    cModelResource(const std::string& name, const cResourceDataSource& source);
    ~cModelResource() override;

    bool Load() override;
    bool Unload() override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "model"; }

    // Null while unloaded.
    Mesh* GetPayloadObject() const { return m_mesh.get(); }

private:
    std::unique_ptr<Mesh> m_mesh;
};

// The type "model" with its extension "mlf".
void RegisterModelResourceType(cResourceManager* manager);
