#include "game/board/LevelResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResourceManager.h"

LevelResource::LevelResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

LevelResource::~LevelResource()
{
    Unload();
}

bool LevelResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.Load(bytes)) {
        return false;
    }
    if (!m_data.Read(bytes, GetNameString())) {
        return false;
    }
    // An empty name gives no form, silently; an unknown one is logged by the lookup.
    m_path_form.Load(m_data.pathFormName);
    return true;
}

bool LevelResource::Unload()
{
    m_data.Clear();
    m_path_form.Reset();
    return true;
}
