#include "engine/resources/cXmlResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResourceManager.h"

cXmlResource::cXmlResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

bool cXmlResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes)) {
        return false;
    }
    // Bytes that do not parse leave the document empty; the resource still counts as loaded.
    m_document.Parse(bytes);
    return true;
}
