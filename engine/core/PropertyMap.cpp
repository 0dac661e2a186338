/*
 * Looks up entries, whose addresses stay valid as the map grows.
 */
#include "engine/core/PropertyMap.h"

PropertyEntry* PropertyMap::FindEntry(const std::string& name)
{
    const auto found = m_entries.find(name);
    return found != m_entries.end() ? &found->second : nullptr;
}
