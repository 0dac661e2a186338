#include "game/board/LevelResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResourceManager.h"

LevelResource::LevelResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{
}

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
    // FIXME: look the path form up by m_data.pathFormName once the GUI's form resource type
    // exists; until then only the name is kept.
    return m_data.Read(bytes, GetNameString());
}

bool LevelResource::Unload()
{
    m_data.Clear();
    return true;
}
