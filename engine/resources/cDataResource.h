#pragma once

#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResource.h"

// "data": the raw bytes, held while the resource is referenced. Also what every unregistered
// type and extension becomes.
class cDataResource final : public cResource
{
public:
    cDataResource(const std::string& name, const cResourceDataSource& source);

    static cResource* Create(const std::string& name, const cResourceDataSource& source);

    bool Load() override;
    // Frees the bytes.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() const override { return "data"; }

    cMemoryStream& GetData() { return m_data; }

private:
    cMemoryStream m_data;
};
