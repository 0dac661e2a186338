#include "engine/gui/TextTable.h"

#include "engine/gui/GUISystem.h"

void TextTable::SetResource(cResourcePtr<GUITextResource>& handle)
{
    // The handle's copy references the new resource before the old one is let go, so setting
    // the resource already held keeps it loaded.
    m_resource = handle;
}

WString TextTable::GetText(const std::string& id)
{
    if (!m_resource) {
        return WString();
    }
    return m_resource->GetTexts()[ToLower(id)];
}

WString TextTable::GetSectionText(const std::string& section, const std::string& id)
{
    if (!m_resource) {
        return WString();
    }
    return m_resource->GetSections()[section][ToLower(id)];
}

WString LocalizedText(const std::string& id)
{
    // Exists() first: asking for the instance would make a GUI system.
    TextTable* table = GUISystem::Exists() ? GUISystem::Instance()->GetTextTable() : nullptr;
    return table != nullptr ? table->GetText(id) : WString();
}
