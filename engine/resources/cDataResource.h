#pragma once

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cTypedResource.h"

// "data": the raw bytes, held while the resource is referenced. Also what every unregistered
// type and extension becomes.
class cDataResource final : public cTypedResource<cDataResource>
{
public:
    cDataResource(const std::string& name, const cResourceDataSource& source);

    bool Load() override;
    // Frees the bytes.
    bool Unload() override;
    const char* GetTypeName() const override { return "data"; }

    cMemoryStream& GetData() { return m_data; }

private:
    cMemoryStream m_data;
};
