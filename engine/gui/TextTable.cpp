#include "engine/gui/TextTable.h"

#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/resources/cResourceManager.h"

#include <utility>

TextTable::~TextTable()
{
    if (m_resource != nullptr) {
        cResourceManager::Release(m_resource);
    }
}

void TextTable::SetResource(cResourcePtr<GUITextResource>& handle)
{
    GUITextResource* next = handle.Get();
    // Referenced before the old one goes, so setting the resource already held keeps it loaded.
    if (next != nullptr) {
        next->AddRef();
    }
    if (GUITextResource* old = std::exchange(m_resource, next)) {
        cResourceManager::Release(old);
    }
}

WString TextTable::GetText(const std::string& id)
{
    if (m_resource == nullptr) {
        return WString();
    }
    return m_resource->GetTexts()[ToLower(id)];
}

WString TextTable::GetSectionText(const std::string& section, const std::string& id)
{
    if (m_resource == nullptr) {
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
