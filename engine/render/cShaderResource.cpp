/*
 * Builds a runtime shader from a descriptor with two possible origins. ReadXml fills the
 * descriptor from list markup; Load replaces it when the data source has bytes, falls back to a
 * default one when there is none, and gives the Shader a copy. The flag m_described_in_xml records
 * the origin, and both Unload and Save depend on it.
 */
#include "engine/render/cShaderResource.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/core/XmlNode.h"
#include "engine/core/cMemoryStream.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/resources/cResourceManager.h"

namespace {

bool GetBoolAttribute(const XmlNode* element, const char* name, bool defaultValue)
{
    bool value = defaultValue;
    if (const XmlNode* attribute = element->FindAttribute(name)) {
        attribute->GetBool(value);
    }
    return value;
}

// An optional sign and the leading digits, 0 when there are none.
std::uint32_t GetCountAttribute(const XmlNode* element, const char* name)
{
    const XmlNode* attribute = element->FindAttribute(name);
    return attribute != nullptr ? static_cast<std::uint32_t>(StringToInt(attribute->value)) : 0;
}

} // namespace

std::uint32_t ShaderAnimationTypeOf(const std::string& name)
{
    // The position in this array decides the code, i + 1, so SSAT_SEQUENCE at index 1 gives 2.
    // Reordering the names changes the codes.
    static const char* const kNames[] = { "SSAT_NET", "SSAT_SEQUENCE", "SSAT_ROTATORY_DIFFUSE_MAP",
        "SSAT_ROTATORY_OPACITY_MAP", "SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS" };
    for (std::uint32_t i = 0; i < std::size(kNames); ++i) {
        if (name == kNames[i]) {
            return i + 1;
        }
    }
    return SSAT_NONE;
}

cShaderResource::cShaderResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cShaderResource::~cShaderResource() = default;

void cShaderResource::ReadXml(XmlNode* element)
{
    m_described_in_xml = true;
    const bool mipmap = GetBoolAttribute(element, "mipmap", false);
    const std::string diffuse = XmlGetString(element, "diffuse", "");
    const std::string opacity = XmlGetString(element, "opacity", "");
    const bool clamp = GetBoolAttribute(element, "clamp", false);
    const bool random = GetBoolAttribute(element, "random", false);
    // An unknown animation name still takes this branch, with type SSAT_NONE; only a missing
    // attribute leaves net_width, net_height, fcount and speed unread.
    if (const XmlNode* animation = element->FindAttribute("animation")) {
        m_descriptor = std::make_unique<ShaderDescriptor>(mipmap, ShaderAnimationTypeOf(animation->value),
            GetCountAttribute(element, "net_width"), GetCountAttribute(element, "net_height"),
            GetCountAttribute(element, "fcount"), XmlGetFloat(element, "speed", 0.0f), diffuse, opacity, clamp);
    } else {
        m_descriptor = std::make_unique<ShaderDescriptor>(diffuse, opacity, clamp, mipmap);
    }
    if (random) {
        m_descriptor->SetFlags(2);
    }
    // Only the presence of border counts, not its value. Without it, clamp_u, clamp_v,
    // texture_scale and texture_offset are ignored.
    if (element->FindAttribute("border") != nullptr && m_descriptor->GetStageCount() > 0) {
        ShaderStage& stage = m_descriptor->GetStage(0);
        // The plain clamp is the default for both axes: clamp true with clamp_u false gives
        // address_u 1 and address_v 0.
        stage.address_u = GetBoolAttribute(element, "clamp_u", clamp) ? 0 : 1;
        stage.address_v = GetBoolAttribute(element, "clamp_v", clamp) ? 0 : 1;
        // A missing second number keeps its default.
        const Vector2 scale = XmlGetVec2(element, "texture_scale", Vector2(1.0f, 1.0f));
        const Vector2 offset = XmlGetVec2(element, "texture_offset", Vector2(0.0f, 0.0f));
        stage.scale_u = scale.x;
        stage.scale_v = scale.y;
        stage.offset_u = offset.x;
        stage.offset_v = offset.y;
    }
}

bool cShaderResource::Load()
{
    cMemoryStream bytes;
    if (m_source.Load(bytes)) {
        m_shader.reset();
        // From here on the descriptor can be read again from the bytes, so Unload may drop it.
        m_described_in_xml = false;
        m_descriptor = std::make_unique<ShaderDescriptor>(GetNameString(), bytes);
    }
    if (!m_descriptor) {
        m_descriptor = std::make_unique<ShaderDescriptor>();
    }
    // The shader owns its copy, so m_descriptor stays here for Save and the next Load.
    m_shader = std::make_unique<Shader>(std::make_unique<ShaderDescriptor>(*m_descriptor));
    return true;
}

bool cShaderResource::Unload()
{
    m_shader.reset();
    // Load does not repeat ReadXml, so the markup's descriptor must survive.
    if (!m_described_in_xml) {
        m_descriptor.reset();
    }
    return true;
}

void cShaderResource::Save(cStream& out)
{
    // Works on an unloaded resource too, since ReadXml has already made the descriptor.
    if (m_described_in_xml && m_descriptor) {
        m_descriptor->Save(out, "", "");
        return;
    }
    cResource::Save(out);
}

void RegisterShaderResourceType(cResourceManager* manager)
{
    manager->RegisterType("shader", &cShaderResource::Create);
}
