/*
 * Exercises the shared manager behind Manager(): how it chooses a class for a type name or file
 * extension, how typed lookups match names, how groups are keyed by path and how resource lists
 * become resources. A successful lookup adds a reference and the first one loads the resource, so
 * a test that looks something up releases it again. Resources made directly by the creation calls
 * or by a list load belong to the test, which deletes them. Misses and refusals are checked both
 * by result and by captured log.
 */
#include "engine/resources/cResourceManager.h"

#include "engine/core/FileHelpers.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourceGroup.h"
#include "engine/resources/cXmlResource.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace {

class cResourceManagerTest : public ResourceTest
{
};

// The type name stays "counting", so the cleared canCompress flag is the only mark by which a test
// can tell that this factory ran.
cResource* CreateOtherCounting(const std::string& name, const cResourceDataSource& source)
{
    auto* resource = new cCountingResource(name, source);
    resource->canCompress = false;
    return resource;
}

TEST_F(cResourceManagerTest, CreatesByTypeAndExtensionWithDataAsFallback)
{
    struct Case {
        // Holds a type name in the first table and a file extension in the second.
        const char* type;
        const char* expected;
    };
    // Type names match case-sensitively, so "XML" ends at the data fallback just as an unknown or
    // empty name does.
    const Case byType[]
        = { { "xml", "xml" }, { "counting", "counting" }, { "unknown", "data" }, { "", "data" }, { "XML", "data" } };
    for (const Case& c : byType) {
        SCOPED_TRACE(c.type);
        // The new resource has no references and belongs to the caller, hence the unique_ptr.
        const std::unique_ptr<cResource> resource(Manager()->CreateResource(c.type, "n", cResourceDataSource()));
        EXPECT_STREQ(resource->GetTypeName(), c.expected);
        EXPECT_EQ(resource->GetRefCount(), 0);
    }
    // Extensions have a table of their own: "cnt" leads to the counting type, while "counting", a
    // type name but not an extension, falls back to data.
    const Case byExtension[] = { { "xml", "xml" }, { "cnt", "counting" }, { "", "data" }, { "counting", "data" } };
    for (const Case& c : byExtension) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<cResource> resource(
            Manager()->CreateResourceByExtension(c.type, "n", cResourceDataSource()));
        EXPECT_STREQ(resource->GetTypeName(), c.expected);
    }

    // A second registration replaces the first.
    Manager()->RegisterType("counting", &CreateOtherCounting);
    // An extension maps to a type name, so pointing "cnt" at "xml" changes what files of that
    // extension become without touching the counting type.
    Manager()->RegisterExtension("cnt", "xml");
    const std::unique_ptr<cResource> replaced(Manager()->CreateResource("counting", "n", cResourceDataSource()));
    EXPECT_FALSE(replaced->CanCompress());
    const std::unique_ptr<cResource> remapped(Manager()->CreateResourceByExtension("cnt", "n", cResourceDataSource()));
    EXPECT_STREQ(remapped->GetTypeName(), "xml");
}

TEST_F(cResourceManagerTest, LookupsFindOnlyTheExactNameInTheirOwnType)
{
    // This resource lives on the stack while the manager hands out its address, so it must be
    // unregistered before the test returns.
    cCountingResource counting("gui\\Main", cResourceDataSource());
    counting.Register();

    // An empty name gives null silently; the misses below give null and a log line.
    EXPECT_EQ(CaptureLog([&] { EXPECT_EQ(Manager()->GetResource<cCountingResource>(""), nullptr); }), "");

    struct Miss {
        const char* name;
        // The looked-up type is a template argument, so each row wraps its own call and returns
        // the common base pointer.
        std::function<cResource*()> lookup;
    };
    // Each row differs from the registered resource in one respect: the type, the case of the last
    // part, the case of the folder, or a trailing backslash.
    const Miss misses[] = {
        { "gui\\Main", [] { return Manager()->GetResource<cXmlResource>("gui\\Main"); } },
        { "gui\\main", [] { return Manager()->GetResource<cCountingResource>("gui\\main"); } },
        { "GUI\\Main", [] { return Manager()->GetResource<cCountingResource>("GUI\\Main"); } },
        { "gui\\Main\\", [] { return Manager()->GetResource<cCountingResource>("gui\\Main\\"); } },
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.name);
        cResource* found = nullptr;
        const std::string log = CaptureLog([&] { found = miss.lookup(); });
        EXPECT_EQ(found, nullptr);
        EXPECT_TRUE(Contains(log, std::string("Resource:") + miss.name + " not found\n")) << log;
    }
    // A near match must not load the resource as a side effect.
    EXPECT_EQ(counting.loads, 0);

    // The first hit takes the count from 0 to 1 and runs Load once.
    EXPECT_EQ(Manager()->GetResource<cCountingResource>("gui\\Main"), &counting);
    EXPECT_EQ(counting.GetRefCount(), 1);
    EXPECT_EQ(counting.loads, 1);
    counting.Release();
    counting.Unregister();
}

// The lookup of the holder takes the lock and runs its Load, which looks up the resource it
// holds on the same thread. It runs on a thread of its own so that a deadlock fails the test
// instead of hanging the run.
TEST_F(cResourceManagerTest, NestedLookupInsideALoadDoesNotDeadlock)
{
    const std::string root = testsupport::MakeTempDir("nested");
    testsupport::WriteFile(root + "/held.cnt", "held bytes");
    // The holder's file contains \held, the name that held.cnt gets as a file in the group's root.
    testsupport::WriteFile(root + "/holder.hold", "\\held");
    Manager()->AddGroup(root);

    std::promise<cHolderResource*> done;
    std::future<cHolderResource*> result = done.get_future();
    // Detached because joining a deadlocked thread would block this one as well, and the timeout
    // below could never report it.
    std::thread([&done] { done.set_value(Manager()->GetResource<cHolderResource>("\\holder")); }).detach();
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the nested lookup deadlocked";
        // Returning would destroy the promise that the stuck thread still refers to, so the
        // process ends at once, without destructors or exit handlers.
        std::_Exit(1);
    }
    cHolderResource* holder = result.get();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->held, nullptr);
    EXPECT_EQ(holder->held->Text(), "held bytes");
    EXPECT_EQ(holder->Release(), 0);
    // This lookup adds one reference and Release takes it back; a result of 0 shows that the
    // holder gave up its own reference when it was unloaded.
    EXPECT_EQ(Manager()->GetResource<cCountingResource>("\\held")->Release(), 0);
}

TEST_F(cResourceManagerTest, GroupsAreKeyedByTheExactPath)
{
    const std::string root = testsupport::MakeTempDir("groups");
    testsupport::WriteFile(root + "/Data/one.cnt", "1");
    // Makes the relative path "Data" resolve inside the temporary folder until PopDirectory
    // restores the previous one.
    PushDirectory(root);
    Manager()->AddGroup("Data");
    cResourceGroup* first = Manager()->FindGroup("Data");
    ASSERT_NE(first, nullptr);
    // Files added after opening are not seen by a second AddGroup of the same path.
    testsupport::WriteFile(root + "/Data/two.cnt", "2");
    Manager()->AddGroup("Data");
    EXPECT_EQ(Manager()->FindGroup("Data"), first);
    EXPECT_EQ(first->GetResources().size(), 1u);

    // A different spelling is another group; a path that names nothing is an empty one.
    Manager()->AddGroup("Data\\");
    ASSERT_NE(Manager()->FindGroup("Data\\"), nullptr);
    // The new spelling triggers a fresh scan, which finds both one.cnt and two.cnt.
    EXPECT_EQ(Manager()->FindGroup("Data\\")->GetResources().size(), 2u);
    EXPECT_EQ(CaptureLog([] { Manager()->AddGroup("missing"); }), "");
    ASSERT_NE(Manager()->FindGroup("missing"), nullptr);
    EXPECT_TRUE(Manager()->FindGroup("missing")->GetResources().empty());
    PopDirectory();
}

TEST_F(cResourceManagerTest, ResourceListsDefineResourcesFromTheirElements)
{
    const std::string root = testsupport::MakeTempDir("lists");
    const std::string list = root + "/forms.resource";
    // In a raw string the single backslash is literal, so the name equals "Forms\\Main_Menu" in
    // the checks below.
    testsupport::WriteFile(list, R"(<?xml version="1.0"?>
<resources>
  <resource name="Forms\Main_Menu" type="counting" payload="layout"/>
  <note name="ignored" type="counting"/>
  <resource name="raw" type="unknown"/>
  <resource type="counting"/>
  <resource name="untyped"/>
</resources>
)");
    std::vector<cResource*> out;
    const std::string log = CaptureLog([&] { Manager()->LoadResourceList(list, out); });
    // Of the five child elements only "Forms\Main_Menu" and "raw" count: the note is not a
    // resource element, and the last two lack a name or a type.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_STREQ(out[0]->GetName(), "Forms\\Main_Menu");
    EXPECT_STREQ(out[0]->GetTypeName(), "counting");
    EXPECT_EQ(static_cast<cCountingResource*>(out[0])->listPayload, "layout");
    EXPECT_STREQ(out[1]->GetName(), "raw");
    EXPECT_STREQ(out[1]->GetTypeName(), "data");
    // List-defined resources have no bytes of their own.
    cMemoryStream bytes;
    EXPECT_FALSE(out[1]->GetDataSource().Load(bytes));
    // The two incomplete elements are passed over, each with a warning.
    EXPECT_EQ(CountOf(log, "element without \"name\" or \"type\" is skipped"), 2u) << log;
    EXPECT_TRUE(Contains(log, "Resource list " + list)) << log;
    // The caller owns what the list produced. The vector is cleared afterwards because its
    // pointers dangle once the resources are deleted.
    for (cResource* resource : out) {
        delete resource;
    }

    // Reading a list never creates it.
    out.clear();
    Manager()->LoadResourceList(root + "/absent.resource", out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/absent.resource"));
}

TEST_F(cResourceManagerTest, WritingAGroupNeverOpenedFails)
{
    cMemoryStream out;
    const std::string log
        = CaptureLog([&] { EXPECT_FALSE(Manager()->WritePack("data", out, ARCHIVE_DEFAULT_METHOD)); });
    // The refusal comes before anything is written, so the stream stays empty.
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_TRUE(Contains(log, "group data was never opened")) << log;
}

} // namespace
