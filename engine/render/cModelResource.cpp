/*
 * Reads the model's bytes from the data source into a memory stream and builds the mesh from them.
 */
#include "engine/render/cModelResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Mesh.h"
#include "engine/resources/cResourceManager.h"

cModelResource::cModelResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cModelResource::~cModelResource() = default;

bool cModelResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes))
        return false;
    // The previous mesh is replaced only after the new one is built; a failed read leaves it in
    // place.
    m_mesh = std::make_unique<Mesh>(GetNameString(), bytes);
    return true;
}

bool cModelResource::Unload()
{
    // Pointers obtained from GetPayloadObject are invalid after this.
    m_mesh.reset();
    return true;
}

void RegisterModelResourceType(cResourceManager* manager)
{
    manager->RegisterType("model", &cModelResource::Create);
    manager->RegisterExtension("mlf", "model");
}
