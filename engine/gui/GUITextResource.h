#pragma once

#include "engine/core/StringUtils.h"
#include "engine/resources/cTypedResource.h"

#include <map>
#include <string>

class cResourceManager;

// "text": one language's player-visible strings by lower-case id, over all sections and per
// section. A resource-list element fills the maps once; in a pack the binary form is read on
// every load. The texts stay after the last release.
class GUITextResource final : public cTypedResource<GUITextResource>
{
public:
    using TextMap = std::map<std::string, WString>;

    GUITextResource(const std::string& name, const cResourceDataSource& source);

    // False, logged, for damaged bytes, which leave no texts at all.
    bool Load() override;
    bool Unload() override { return true; }
    void Save(cStream& out) override;
    void ReadXml(XmlNode* element) override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "text"; }

    TextMap& GetTexts() { return m_texts; }
    std::map<std::string, TextMap>& GetSections() { return m_sections; }

private:
    TextMap m_texts;
    std::map<std::string, TextMap> m_sections;
};

// The type "text", which has no extension: its resources come from resource lists and packs.
void RegisterTextResourceType(cResourceManager* manager);
