#pragma once

#include "engine/resources/cResourceManager.h"

// The part every resource type shares: its factory, and entering and leaving its own typed
// registry besides the registry of all resources. A type derives as
// `class cFooResource final : public cTypedResource<cFooResource>`.
template <class T>
class cTypedResource : public cResource
{
public:
    using cResource::cResource;

    static cResource* Create(const std::string& name, const cResourceDataSource& source) { return new T(name, source); }

    void Register() override
    {
        cResource::Register();
        cResourceManager::AddResource<T>(this);
    }

    void Unregister() override
    {
        cResource::Unregister();
        cResourceManager::RemoveResource<T>(this);
    }
};
