#pragma once

#include "engine/core/XmlDocument.h"
#include "engine/resources/cTypedResource.h"

// "xml": a parsed document. The document stays after the last release; the next first
// reference parses the bytes again into an emptied document.
class cXmlResource final : public cTypedResource<cXmlResource>
{
public:
    cXmlResource(const std::string& name, const cResourceDataSource& source);

    bool Load() override;
    bool Unload() override { return true; }
    const char* GetTypeName() const override { return "xml"; }

    XmlDocument& GetDocument() { return m_document; }
    XmlNode& GetRoot() { return m_document.GetRoot(); }

private:
    XmlDocument m_document { "default" };
};
