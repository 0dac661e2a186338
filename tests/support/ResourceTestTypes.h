#pragma once

#include "engine/core/XmlNode.h"
#include "engine/core/cMemoryStream.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePtr.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// "counting" (extension "cnt"): keeps its bytes while loaded and counts its loads and unloads.
// A list element's "payload" attribute becomes bytes that Save writes, like the types that
// rebuild their bytes from what their ReadXml read; from a pack the payload exists only
// while loaded.
class cCountingResource final : public cResource
{
public:
    using cResource::cResource;

    static cResource* Create(const std::string& name, const cResourceDataSource& source)
    {
        return new cCountingResource(name, source);
    }

    bool Load() override
    {
        ++loads;
        bytes = cMemoryStream();
        const bool result = m_source.Load(bytes);
        if (onLoad) {
            onLoad();
        }
        return result;
    }

    bool Unload() override
    {
        ++unloads;
        bytes = cMemoryStream();
        return true;
    }

    void Register() override
    {
        cResource::Register();
        cResourceManager::AddResource<cCountingResource>(this);
    }

    void Unregister() override
    {
        cResource::Unregister();
        cResourceManager::RemoveResource<cCountingResource>(this);
    }

    void ReadXml(XmlNode* element) override
    {
        if (const XmlNode* payload = element->FindAttribute("payload")) {
            listPayload = payload->value;
        }
    }

    void Save(cStream& out) override
    {
        if (m_source.IsPackEntry()) {
            out.CopyFrom(bytes, COPY_WHOLE_SOURCE);
        } else if (!listPayload.empty()) {
            out.Write(listPayload.data(), static_cast<std::uint32_t>(listPayload.size()));
        } else {
            cResource::Save(out);
        }
    }

    bool CanCompress() override { return canCompress; }
    const char* GetTypeName() const override { return "counting"; }

    std::string Text() { return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()); }

    int loads { 0 };
    int unloads { 0 };
    bool canCompress { true };
    std::string listPayload;
    cMemoryStream bytes;
    std::function<void()> onLoad;
};

// "holder" (extension "hold"): its bytes name a "counting" resource, which its Load looks up
// (a nested typed lookup, under the lock the outer lookup holds) and its destructor releases,
// as a particle binding releases its particle system.
class cHolderResource final : public cResource
{
public:
    using cResource::cResource;

    ~cHolderResource() override
    {
        if (held != nullptr) {
            lastReleaseResult = cResourceManager::Release(held);
        }
    }

    static cResource* Create(const std::string& name, const cResourceDataSource& source)
    {
        return new cHolderResource(name, source);
    }

    bool Load() override
    {
        cMemoryStream bytes;
        m_source.Load(bytes);
        const std::string name(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        held = cResourceManager::Instance()->GetResource<cCountingResource>(name);
        return held != nullptr;
    }

    bool Unload() override
    {
        if (held != nullptr) {
            held->Release();
            held = nullptr;
        }
        return true;
    }

    void Register() override
    {
        cResource::Register();
        cResourceManager::AddResource<cHolderResource>(this);
    }

    void Unregister() override
    {
        cResource::Unregister();
        cResourceManager::RemoveResource<cHolderResource>(this);
    }

    const char* GetTypeName() const override { return "holder"; }

    cCountingResource* held { nullptr };
    inline static std::int32_t lastReleaseResult { 0 };
};

// A fresh manager per test with the counting type registered; the manager and everything it
// opened are gone after the test.
class ResourceTest : public testing::Test
{
protected:
    void SetUp() override { ResetManager(); }

    void TearDown() override { DeleteManager(); }

    static void DeleteManager()
    {
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
    }

    static cResourceManager* ResetManager()
    {
        DeleteManager();
        cResourceManager* manager = cResourceManager::CreateInstance();
        manager->RegisterType("counting", &cCountingResource::Create);
        manager->RegisterExtension("cnt", "counting");
        manager->RegisterType("holder", &cHolderResource::Create);
        manager->RegisterExtension("hold", "holder");
        return manager;
    }

    static cResourceManager* Manager() { return cResourceManager::Instance(); }
};

// The log entries a call writes (every entry also goes to standard error).
template <class F>
std::string CaptureLog(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

inline std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
