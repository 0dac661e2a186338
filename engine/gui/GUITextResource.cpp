/*
 * Holds localized texts twice, in one map over all sections and in one map per section, and moves
 * them between XML, the maps and a binary form. Save and Load must keep to the same order: the
 * common map, the number of sections, then name and map of each section. Ids and section names are
 * lowered in ReadXml only; the binary form carries them as stored.
 */
#include "engine/gui/GUITextResource.h"

#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cStream.h"

namespace {

// An id and a text, or a section name and its text count: two lengths at the least.
constexpr std::uint32_t kMinEntryBytes = 8;

void WriteTextMap(cStream& out, const GUITextResource::TextMap& texts)
{
    WriteValue(out, static_cast<std::uint32_t>(texts.size()));
    for (const auto& [id, text] : texts) {
        WriteString(out, id);
        WriteWString(out, text);
    }
}

// Stops at the first entry that cannot be read and leaves the earlier ones in the map; Load clears
// them.
bool ReadTextMap(cStream& in, GUITextResource::TextMap& texts)
{
    std::uint32_t count = 0;
    if (!ReadCount(in, count, kMinEntryBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string id;
        WString text;
        if (!ReadString(in, id) || !ReadWString(in, text)) {
            return false;
        }
        texts[id] = std::move(text);
    }
    return true;
}

} // namespace

GUITextResource::GUITextResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

void GUITextResource::ReadXml(XmlNode* element)
{
    for (const XmlNode* section = element->FirstChild(); section != nullptr; section = section->NextSibling()) {
        if (section->name != "section") {
            continue;
        }
        // Sections that share a name after lowering are merged into one map.
        TextMap& sectionTexts = m_sections[ToLower(XmlGetString(section, "name", ""))];
        for (const XmlNode* text = section->FirstChild(); text != nullptr; text = text->NextSibling()) {
            if (text->name != "text") {
                continue;
            }
            const std::string id = ToLower(XmlGetString(text, "id", "id"));
            const WString value = ToWide(XmlGetString(text, "text", ""));
            // An id used in two sections keeps its last text here, while each section's map keeps
            // its own.
            m_texts[id] = value;
            sectionTexts[id] = value;
        }
    }
}

bool GUITextResource::Load()
{
    cMemoryStream bytes;
    // A source without bytes is no failure, and the return comes before the maps are cleared, so
    // texts read from XML stay.
    if (!m_source.Load(bytes) || bytes.GetSize() == 0) {
        return true;
    }
    m_texts.clear();
    m_sections.clear();
    bool complete = ReadTextMap(bytes, m_texts);
    std::uint32_t sectionCount = 0;
    complete = complete && ReadCount(bytes, sectionCount, kMinEntryBytes);
    for (std::uint32_t i = 0; complete && i < sectionCount; ++i) {
        std::string name;
        // The name has to be read before it is used as a key, which the order of && ensures.
        complete = ReadString(bytes, name) && ReadTextMap(bytes, m_sections[name]);
    }
    if (!complete) {
        // Half a table would show some texts and silently lose the rest.
        m_texts.clear();
        m_sections.clear();
        LOG_ERROR("Incorrect \"%s\" file format", GetName());
        return false;
    }
    return true;
}

void GUITextResource::Save(cStream& out)
{
    WriteTextMap(out, m_texts);
    WriteValue(out, static_cast<std::uint32_t>(m_sections.size()));
    for (const auto& [name, texts] : m_sections) {
        WriteString(out, name);
        WriteTextMap(out, texts);
    }
}

void RegisterTextResourceType(cResourceManager* manager)
{
    manager->RegisterType("text", &GUITextResource::Create);
}
