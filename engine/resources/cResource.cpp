/*
 * Keeps the reference count that decides when a payload is built and freed, and the resource's
 * entry by name in the manager's map. AddRef loads, DecRef unloads, and Release passes through the
 * manager.
 */
#include "engine/resources/cResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResourceManager.h"

cResource::cResource(const std::string& name, const cResourceDataSource& source)
    : m_source(source)
    , m_name(name)
{}

void cResource::Register()
{
    // A later resource of the same name takes over the entry.
    cResourceManager::GetAllResourcesMap()[m_name] = this;
}

void cResource::Unregister()
{
    auto& all = cResourceManager::GetAllResourcesMap();
    if (!all.empty()) {
        all.erase(m_name);
    }
}

void cResource::Save(cStream& out)
{
    cMemoryStream bytes;
    if (m_source.Load(bytes)) {
        out.CopyFrom(bytes, COPY_WHOLE_SOURCE);
    }
}

void cResource::ReadXml(XmlNode*)
{}

bool cResource::CanCompress()
{
    return true;
}

std::int32_t cResource::AddRef()
{
    if (m_ref_count == 0) {
        Load();
    }
    return ++m_ref_count;
}

std::int32_t cResource::Release()
{
    return cResourceManager::Release(this);
}

std::int32_t cResource::DecRef()
{
    // A surplus release changes nothing, so Unload does not run twice for one load.
    if (m_ref_count <= 0) {
        return m_ref_count;
    }
    if (--m_ref_count == 0) {
        Unload();
    }
    return m_ref_count;
}
