#include "engine/resources/cDataResource.h"

#include "engine/resources/cResourceManager.h"

cDataResource::cDataResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

bool cDataResource::Load()
{
    m_data = cMemoryStream();
    if (!m_source.Load(m_data)) {
        return false;
    }
    m_data.Seek(0, SEEK_FROM_START);
    return true;
}

bool cDataResource::Unload()
{
    // A fresh stream, since shrinking a block keeps its memory.
    m_data = cMemoryStream();
    return true;
}
