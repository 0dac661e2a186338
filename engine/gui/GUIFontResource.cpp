#include "engine/gui/GUIFontResource.h"

#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/render/Shader.h"
#include "engine/resources/cResourceManager.h"

namespace {

// Any non-empty opacity name turns blending on; the name itself is looked up as a texture
// and missed, which the texture lookup logs. The atlas's own alpha is what blends.
const char* const kOpacityName = "32bit";

} // namespace

GUIFontResource::GUIFontResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

GUIFontResource::~GUIFontResource() = default;

void GUIFontResource::ReadXml(XmlNode* element)
{
    m_font_file = XmlGetString(element, "fnt", "");
    m_diffuse = XmlGetString(element, "diffuse", "");
    m_opacity = XmlGetString(element, "opacity", "");
    m_size = XmlGetFloat(element, "size", 1.0f);
    m_space = XmlGetFloat(element, "space", 1.0f);
    m_shift = XmlGetFloat(element, "shift", 1.0f);
    if (const XmlNode* upper = element->FindAttribute("upper_case")) {
        upper->GetBool(m_upper_case);
    }
}

bool GUIFontResource::Load()
{
    cMemoryStream bytes;
    if (m_source.Load(bytes) && bytes.GetSize() > 0) {
        std::string fontFile;
        std::string diffuse;
        std::string opacity;
        float size = 0.0f;
        float space = 0.0f;
        float shift = 0.0f;
        std::uint8_t upper = 0;
        if (ReadString(bytes, fontFile) && ReadString(bytes, diffuse) && ReadString(bytes, opacity)
            && ReadValue(bytes, size) && ReadValue(bytes, space) && ReadValue(bytes, shift)
            && ReadValue(bytes, upper)) {
            m_font_file = std::move(fontFile);
            m_diffuse = std::move(diffuse);
            m_opacity = std::move(opacity);
            m_size = size;
            m_space = space;
            m_shift = shift;
            m_upper_case = upper != 0;
        } else {
            LOG_ERROR("Incorrect \"%s\" file format", GetName());
        }
    }
    m_shader.SetObject(new Shader(1, m_diffuse, kOpacityName, true));
    // The font file is referenced only while its table is copied; a missing one has been
    // logged by the lookup and leaves the font without glyphs.
    if (cGUIFontDataResource* file = cResourceManager::Instance()->GetResource<cGUIFontDataResource>(m_font_file)) {
        m_glyphs = file->GetGlyphs();
        cResourceManager::Release(file);
    }
    return true;
}

bool GUIFontResource::Unload()
{
    m_shader = cResourceObjectPtr<Shader>();
    return true;
}

void GUIFontResource::Save(cStream& out)
{
    WriteString(out, m_font_file);
    WriteString(out, m_diffuse);
    WriteString(out, m_opacity);
    WriteValue(out, m_size);
    WriteValue(out, m_space);
    WriteValue(out, m_shift);
    WriteValue(out, static_cast<std::uint8_t>(m_upper_case ? 1 : 0));
}

void RegisterFontResourceTypes(cResourceManager* manager)
{
    manager->RegisterType("font", &GUIFontResource::Create);
    manager->RegisterType("font_file", &cGUIFontDataResource::Create);
    manager->RegisterExtension("fnt", "font_file");
}
