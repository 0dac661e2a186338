#pragma once

#include "engine/gui/cGUIFontDataResource.h"
#include "engine/resources/cResourceObjectPtr.h"
#include "engine/resources/cTypedResource.h"

#include <string>

class Shader;
class cResourceManager;

// "font": a font file's glyphs with the atlas they are drawn from, the size and the spacing.
// Defined by resource-list elements; a pack stores the settings in a binary form. Loading makes
// the atlas shader and copies the glyph table from the font file; the table stays after the
// last release, the shader does not.
class GUIFontResource final : public cTypedResource<GUIFontResource>
{
public:
    GUIFontResource(const std::string& name, const cResourceDataSource& source);
    ~GUIFontResource() override;

    bool Load() override;
    bool Unload() override;
    void Save(cStream& out) override;
    void ReadXml(XmlNode* element) override;
    const char* GetTypeName() const override { return "font"; }

    const GlyphTable& GetGlyphs() const { return m_glyphs; }
    // Empty while unloaded.
    const cResourceObjectPtr<Shader>& GetShader() const { return m_shader; }
    const std::string& GetFontFileName() const { return m_font_file; }
    const std::string& GetDiffuseName() const { return m_diffuse; }
    const std::string& GetOpacityName() const { return m_opacity; }
    float GetSize() const { return m_size; }
    float GetSpace() const { return m_space; }
    float GetShift() const { return m_shift; }
    bool IsUpperCase() const { return m_upper_case; }

private:
    GlyphTable m_glyphs;
    cResourceObjectPtr<Shader> m_shader;
    std::string m_font_file;
    std::string m_diffuse;
    // Stored and saved; the atlas carries its own alpha, so the shader does not use it.
    std::string m_opacity;
    float m_size { 1.0f };
    float m_space { 1.0f };
    float m_shift { 1.0f };
    bool m_upper_case { false };
};

// The types "font" and "font_file" with its extension "fnt".
void RegisterFontResourceTypes(cResourceManager* manager);
