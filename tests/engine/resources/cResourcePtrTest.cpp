/*
 * Checks the reference counting of the two handle classes against resources that count their own
 * loads and unloads. The fixture registers two such resources, so handles can find them by name,
 * and the tests watch the counts as handles are copied, reassigned and destroyed. The last test
 * covers handles to an object, which either own a standalone object or keep alive the resource
 * containing it. Handles are locals of the test bodies, so they let go before TearDown unregisters
 * the resources.
 */
#include "engine/resources/cResourcePtr.h"

#include "engine/resources/cResourceObjectPtr.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

namespace {

class cResourcePtrTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        m_first.Register();
        m_second.Register();
    }

    void TearDown() override
    {
        // Both members are destroyed with the fixture, after TearDown, so the manager must drop
        // their addresses here, before the base class tears down.
        m_first.Unregister();
        m_second.Unregister();
        ResourceTest::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so the load and unload counters start
    // afresh.
    cCountingResource m_first { "fx\\first", cResourceDataSource() };
    cCountingResource m_second { "fx\\second", cResourceDataSource() };
};

TEST_F(cResourcePtrTest, HandlesHoldOneReferenceEach)
{
    {
        cResourcePtr<cCountingResource> handle("fx\\first");
        ASSERT_EQ(handle.Get(), &m_first);
        EXPECT_EQ(m_first.GetRefCount(), 1);
        {
            cResourcePtr<cCountingResource> copy(handle);
            cResourcePtr<cCountingResource> assigned;
            assigned = handle;
            // The three references are handle, copy and assigned; leaving the scope drops two, and
            // the count never reaches 0, so nothing unloads.
            EXPECT_EQ(m_first.GetRefCount(), 3);
        }
        EXPECT_EQ(m_first.GetRefCount(), 1);
        EXPECT_EQ(m_first.unloads, 0);
    }
    // The last handle's end unloads.
    EXPECT_EQ(m_first.GetRefCount(), 0);
    EXPECT_EQ(m_first.unloads, 1);
}

TEST_F(cResourcePtrTest, LoadingANameReplacesWhatTheHandleHeld)
{
    cResourcePtr<cCountingResource> handle("fx\\first");

    // The name already held: the count stays, and the resource is never unloaded on the way.
    EXPECT_TRUE(handle.Load("fx\\first"));
    EXPECT_EQ(m_first.GetRefCount(), 1);
    EXPECT_EQ(m_first.unloads, 0);
    // A single load confirms that the count never fell to 0, since a new first reference would
    // have loaded again.
    EXPECT_EQ(m_first.loads, 1);

    EXPECT_TRUE(handle.Load("fx\\second"));
    EXPECT_EQ(m_first.GetRefCount(), 0);
    EXPECT_EQ(m_second.GetRefCount(), 1);

    // A missing name lets go of what was held and leaves the handle empty.
    const std::string log = CaptureLog([&] { EXPECT_FALSE(handle.Load("fx\\missing")); });
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(m_second.GetRefCount(), 0);
    EXPECT_TRUE(Contains(log, "Resource:fx\\missing not found")) << log;
}

TEST_F(cResourcePtrTest, AssigningTheResourceHeldKeepsItLoaded)
{
    cResourcePtr<cCountingResource> handle("fx\\first");
    // Assigning the held pointer must not release it before taking the new reference: the count
    // would pass through 0 and unload the resource.
    handle = &m_first;
    EXPECT_EQ(m_first.GetRefCount(), 1);
    EXPECT_EQ(m_first.unloads, 0);
    handle = nullptr;
    EXPECT_EQ(m_first.GetRefCount(), 0);
}

// Counts destructions in an int owned by the test, which must outlive the object because only a
// reference is kept.
struct Payload {
    explicit Payload(int& deletions)
        : m_deletions(deletions)
    {}
    ~Payload() { ++m_deletions; }
    int& m_deletions;
};

// A resource whose payload object is handed out.
class cPayloadResource final : public cResource
{
public:
    cPayloadResource(const std::string& name, int& deletions)
        : cResource(name, cResourceDataSource())
        , m_payload(deletions)
    {}
    bool Load() override { return true; }
    bool Unload() override { return true; }
    const char* GetTypeName() const override { return "payload"; }
    void Register() override
    {
        cResource::Register();
        // Typed lookups search by class, so the resource also joins the list for its own type;
        // Unregister undoes both steps.
        cResourceManager::AddResource<cPayloadResource>(this);
    }
    void Unregister() override
    {
        cResource::Unregister();
        cResourceManager::RemoveResource<cPayloadResource>(this);
    }
    // The payload is a member of the resource, so a handle must never delete it and can only keep
    // the resource referenced.
    Payload* GetPayloadObject() { return &m_payload; }

private:
    Payload m_payload;
};

TEST_F(cResourcePtrTest, ObjectHandlesDeleteOnlyStandaloneObjects)
{
    int deletions = 0;
    {
        cResourceObjectPtr<Payload> standalone(new Payload(deletions));
        {
            const cResourceObjectPtr<Payload> copy(standalone);
            EXPECT_EQ(copy.Get(), standalone.Get());
        }
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);

    int payloadDeletions = 0;
    // Locals are destroyed in reverse order, so declaring the resource after its counter lets the
    // payload's destructor still write to it.
    cPayloadResource resource("fx\\payload", payloadDeletions);
    resource.Register();
    {
        cResourcePtr<cPayloadResource> handle("fx\\payload");
        cResourceObjectPtr<Payload> object(handle);
        EXPECT_EQ(object.Get(), resource.GetPayloadObject());
        // One reference belongs to handle and one to object.
        EXPECT_EQ(resource.GetRefCount(), 2);
        // Turning it into a standalone object releases the resource.
        object.SetObject(new Payload(deletions));
        EXPECT_EQ(resource.GetRefCount(), 1);
        object.SetResource(handle);
        // Switching back to the resource deletes the standalone object, taking the counter from 1
        // to 2.
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(resource.GetRefCount(), 2);
    }
    EXPECT_EQ(resource.GetRefCount(), 0);
    // The payload is still alive inside the resource, although both handles have gone.
    EXPECT_EQ(payloadDeletions, 0);
    resource.Unregister();
}

} // namespace
