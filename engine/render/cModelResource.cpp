#include "engine/render/cModelResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/render/Mesh.h"
#include "engine/resources/cResourceManager.h"

cModelResource::cModelResource(const std::string& name, const cResourceDataSource& source)
    : cResource(name, source)
{
}

cModelResource::~cModelResource() = default;

cResource* cModelResource::Create(const std::string& name, const cResourceDataSource& source)
{
    return new cModelResource(name, source);
}

bool cModelResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes))
        return false;
    m_mesh = std::make_unique<Mesh>(GetNameString(), bytes);
    return true;
}

bool cModelResource::Unload()
{
    m_mesh.reset();
    return true;
}

void cModelResource::Register()
{
    cResource::Register();
    cResourceManager::AddResource<cModelResource>(this);
}

void cModelResource::Unregister()
{
    cResource::Unregister();
    cResourceManager::RemoveResource<cModelResource>(this);
}

void RegisterModelResourceType(cResourceManager* manager)
{
    manager->RegisterType("model", &cModelResource::Create);
    manager->RegisterExtension("mlf", "model");
}
