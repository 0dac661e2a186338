#pragma once

#include "engine/core/XmlDocument.h"
#include "engine/resources/cResource.h"

// "xml": a parsed document. The document stays after the last release; the next first
// reference parses the bytes again into an emptied document.
class cXmlResource final : public cResource
{
public:
    cXmlResource(const std::string& name, const cResourceDataSource& source);

    static cResource* Create(const std::string& name, const cResourceDataSource& source);

    bool Load() override;
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() const override { return "xml"; }

    XmlDocument& GetDocument() { return m_document; }
    XmlNode& GetRoot() { return m_document.GetRoot(); }

private:
    XmlDocument m_document { "default" };
};
