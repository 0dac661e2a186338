#include "engine/resources/cResource.h"

#include "engine/resources/cResourceManager.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class cResourceTest : public ResourceTest
{
};

TEST_F(cResourceTest, LoadsOnFirstReferenceAndUnloadsOnLast)
{
    cCountingResource resource("\\counted", cResourceDataSource());
    resource.Register();

    EXPECT_EQ(resource.AddRef(), 1);
    EXPECT_EQ(resource.AddRef(), 2);
    EXPECT_EQ(resource.loads, 1);
    EXPECT_EQ(resource.Release(), 1);
    EXPECT_EQ(resource.unloads, 0);
    EXPECT_EQ(resource.Release(), 0);
    EXPECT_EQ(resource.unloads, 1);

    // A release at 0 neither goes below nor unloads again.
    EXPECT_EQ(resource.Release(), 0);
    EXPECT_EQ(resource.unloads, 1);

    EXPECT_EQ(resource.AddRef(), 1);
    EXPECT_EQ(resource.loads, 2);
    resource.Release();
    resource.Unregister();
}

TEST_F(cResourceTest, ReleasesAreIgnoredWithoutAnythingToReach)
{
    EXPECT_EQ(Manager()->ReleaseResource(nullptr), -1);

    cCountingResource resource("\\counted", cResourceDataSource());
    resource.Register();
    resource.AddRef();
    resource.Unregister();
    // The registry is empty once the last group has unregistered its resources.
    EXPECT_EQ(resource.Release(), -1);
    EXPECT_EQ(resource.GetRefCount(), 1);
    EXPECT_EQ(resource.unloads, 0);

    resource.Register();
    DeleteManager();
    // A release after the manager is gone does not bring a new one to life.
    EXPECT_EQ(resource.Release(), -1);
    EXPECT_FALSE(cResourceManager::Exists());
    resource.Unregister();
}

// Group "a" holds a counting resource and, after it, a holder that references it; group "b"
// keeps the registry of all resources non-empty while "a" is deleted, so the holder's
// destructor releases a resource already deleted. Under the sanitizers a release that still
// reached it would be a use after free.
TEST_F(cResourceTest, ReleasesDuringTeardownDoNothing)
{
    const std::string root = testsupport::MakeTempDir("teardown");
    testsupport::WriteFile(root + "/a/a.cnt", "payload");
    testsupport::WriteFile(root + "/a/b.hold", "\\a");
    testsupport::WriteFile(root + "/b/c.cnt", "other");
    Manager()->AddGroup(root + "/a");
    Manager()->AddGroup(root + "/b");

    cHolderResource* holder = Manager()->GetResource<cHolderResource>("\\b");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->held, nullptr);
    EXPECT_EQ(holder->held->GetRefCount(), 1);

    cHolderResource::lastReleaseResult = 0;
    DeleteManager();
    EXPECT_EQ(cHolderResource::lastReleaseResult, -1);
}

} // namespace
