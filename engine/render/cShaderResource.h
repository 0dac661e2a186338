#pragma once

#include "engine/resources/cTypedResource.h"

#include <memory>

class Shader;
class ShaderDescriptor;
class cResourceManager;

// "shader": a runtime shader over a descriptor that comes either from the shader markup of a
// resource-list element (kept across loads) or, in a pack, from a "QVSRF" block (read again on
// every load). A pack written from folders stores the markup's descriptor in its binary form.
class cShaderResource final : public cTypedResource<cShaderResource>
{
public:
    cShaderResource(const std::string& name, const cResourceDataSource& source);
    ~cShaderResource() override;

    bool Load() override;
    bool Unload() override;
    void Save(cStream& out) override;
    void ReadXml(XmlNode* element) override;
    bool CanCompress() override { return true; }
    const char* GetTypeName() const override { return "shader"; }

    Shader* GetPayloadObject() const { return m_shader.get(); }
    ShaderDescriptor* GetDescriptor() const { return m_descriptor.get(); }
    bool IsDescribedInXml() const { return m_described_in_xml; }

private:
    std::unique_ptr<Shader> m_shader;
    std::unique_ptr<ShaderDescriptor> m_descriptor;
    bool m_described_in_xml { false };
};

// The code of a markup animation name; any other text, in any other letter case too, is 0.
std::uint32_t ShaderAnimationTypeOf(const std::string& name);

// The type "shader", which has no extension: its resources come from resource lists and packs.
void RegisterShaderResourceType(cResourceManager* manager);
