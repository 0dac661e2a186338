#pragma once

#include "engine/core/NoCopy.h"
#include "engine/resources/cResourceDataSource.h"

#include <cstdint>
#include <string>

class XmlNode;
class cStream;

// A named, counted object of a registered type whose payload is built from its data source
// on the first reference and freed on the last release. Resources belong to their group and
// are deleted with it; counts are kept on the main thread (the first reference of a typed
// lookup is taken under the manager's lock, so its Load runs there too).
class cResource : public NoCopy
{
public:
    // Copies both; neither loads nor registers.
    cResource(const std::string& name, const cResourceDataSource& source);
    // Derived types free their payloads here whether or not they are loaded.
    virtual ~cResource() = default;

    // Builds the payload. The reference count does not look at the result.
    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    // Enter (leave) the manager's registry of all resources; every type calls the base and
    // then enters (leaves) its own type registry.
    virtual void Register();
    virtual void Unregister();
    // The bytes the pack writer stores: here the raw bytes of the data source. Types that
    // rebuild their bytes from the payload override it.
    virtual void Save(cStream& out);
    // Called once for resources defined by an element of a resource list.
    virtual void ReadXml(XmlNode* element);
    // False makes the pack writer store the bytes as they are.
    virtual bool CanCompress();
    virtual const char* GetTypeName() const = 0;

    // Loads on the way from 0 to 1. Returns the new count.
    std::int32_t AddRef();
    // Hands the release to the manager, which ignores it when there is nothing left to reach
    // (no manager, an emptied registry, or the manager's teardown). Returns the new count, or
    // -1 when ignored. Holders that may outlive the resource release through
    // cResourceManager::Release instead, which never calls into a deleted resource.
    std::int32_t Release();
    // Unloads on the way from 1 to 0; a count of 0 or less stays as it is.
    std::int32_t DecRef();

    const char* GetName() const { return m_name.c_str(); }
    const std::string& GetNameString() const { return m_name; }
    std::int32_t GetRefCount() const { return m_ref_count; }
    cResourceDataSource& GetDataSource() { return m_source; }

protected:
    cResourceDataSource m_source;

private:
    std::int32_t m_ref_count { 0 };
    std::string m_name;
};
