/*
 * Checks how a level file behaves as a managed resource: when it loads and empties, where its
 * bytes may come from, and how it holds the form it names. The fixture writes level files to a
 * temporary folder and sets up a new resource manager that knows the level type. Each test that
 * uses the manager then adds a group, takes a handle and compares the data or the log. Types have
 * to be registered before the group is added.
 */
#include "game/board/LevelResource.h"

#include "engine/core/cMemoryStream.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/resources/cResourceGroup.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePtr.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The smallest board with a link: two cells and the one connection that the link needs to be
// accepted.
LevelData TwoCells()
{
    LevelData level;
    level.cells = { { 0, 0, 0, 1, 1, 0, 0, 0 }, { 40, 0, 0, 0, 0, 0, 0, 0 } };
    level.connections = { { 0, 1, { 10, 0 }, { -10, 0 }, 0 } };
    level.links = { { 0, 1 } };
    return level;
}

std::string Bytes(const LevelData& level)
{
    cMemoryStream stream;
    level.Write(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

class LevelResourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts each test with a new manager, so groups and resources of an earlier test are not
        // found by name.
        ResetManager();
        m_root = testsupport::MakeTempDir("levels");
        testsupport::WriteFile(m_root + "/levels/two.blf", Bytes(TwoCells()));
        // Plain text under the level extension: it is picked up as a level and fails only when it
        // is read.
        testsupport::WriteFile(m_root + "/levels/bad.blf", "this is no level file at all");
    }

    void TearDown() override
    {
        // The manager is deleted only if there is one, so a test may also end without it.
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
    }

    // Throws away the current manager with all its groups and returns an empty one. Pointers to
    // resources from before the call must not be used afterwards.
    static cResourceManager* ResetManager()
    {
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
        cResourceManager* manager = cResourceManager::CreateInstance();
        manager->RegisterType("blf", &LevelResource::Create);
        // The first name is the file extension and the second the type, or the reverse; here they
        // are equal. This is what lets levels/two.blf turn up as the level levels\two.
        manager->RegisterExtension("blf", "blf");
        return manager;
    }

    std::string m_root;
};

} // namespace

TEST_F(LevelResourceTest, LevelLoadsOnItsFirstReferenceAndEmptiesOnItsLast)
{
    cResourceManager::Instance()->AddGroup(m_root);
    // A plain pointer takes no reference, so the level can be watched here without being loaded by
    // it.
    LevelResource* level = cResourceManager::GetTypeMap<LevelResource>()["levels\\two"];
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->GetTypeName(), "blf");
    EXPECT_FALSE(level->CanCompress());
    // Adding the group only makes the level known; its data stays empty until a handle refers to
    // it.
    EXPECT_TRUE(level->GetData().cells.empty());
    {
        // The handle is the only reference, and the braces end it before the checks that follow.
        cResourcePtr<LevelResource> handle;
        const std::string log = CaptureLog([&] { EXPECT_TRUE(handle.Load("levels\\two")); });
        EXPECT_EQ(log, "");
        EXPECT_TRUE(handle->GetData().HasSameBoard(TwoCells()));
        EXPECT_EQ(handle->GetData().cells[0].key, 1);
    }
    // The last reference has gone and the data with it, but the resource object itself stays with
    // the manager, so level is still valid.
    EXPECT_TRUE(level->GetData().cells.empty());
    EXPECT_TRUE(level->GetData().links.empty());
}

TEST_F(LevelResourceTest, LevelFromAPackReadsLikeTheFolder)
{
    cResourceManager::Instance()->AddGroup(m_root);
    // The pack goes to a folder of its own, outside the one being packed.
    const std::string pack = testsupport::MakeTempDir("level_pack") + "/levels.pack";
    ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(m_root, pack, ARCHIVE_DEFAULT_METHOD));

    // The new manager knows the pack and not the folder, so the level can only come from the pack.
    ResetManager()->AddGroup(pack);
    ASSERT_TRUE(cResourceManager::Instance()->FindGroup(pack)->IsPack());
    cResourcePtr<LevelResource> handle("levels\\two");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->GetData().HasSameBoard(TwoCells()));
}

TEST_F(LevelResourceTest, WrongFileIsRefusedWithAnErrorNamingTheResource)
{
    cResourceManager::Instance()->AddGroup(m_root);
    cResourcePtr<LevelResource> handle;
    const std::string log = CaptureLog([&] { handle.Load("levels\\bad"); });
    EXPECT_NE(log.find("Error: Incorrect \"levels\\bad\" file format"), std::string::npos) << log;
    // A failed read does not clear the handle. It still points to the resource, whose data is
    // empty, so a set handle is no proof of a loaded level.
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->GetData().cells.empty());
}

TEST_F(LevelResourceTest, LevelWithoutBytesFailsSilently)
{
    // Made directly with an empty data source and no group, so there are no bytes to read.
    LevelResource level("levels\\nowhere", cResourceDataSource());
    // Starts as true, so the false expected below must come from Load.
    bool loaded = true;
    EXPECT_EQ(CaptureLog([&] { loaded = level.Load(); }), "");
    EXPECT_FALSE(loaded);
}

TEST_F(LevelResourceTest, ALevelHoldsItsPathFormWhileLoaded)
{
    // The form type is added to the manager made in SetUp, ahead of AddGroup, so the form in the
    // markup can be recognised.
    RegisterFormResourceType(cResourceManager::Instance());
    LevelData named = TwoCells();
    named.pathFormName = "paths\\form";
    LevelData missing = TwoCells();
    missing.pathFormName = "paths\\missing";
    // All files have to be on disk before the group is added below.
    testsupport::WriteFile(m_root + "/levels/named.blf", Bytes(named));
    testsupport::WriteFile(m_root + "/levels/missing.blf", Bytes(missing));
    testsupport::WriteFile(m_root + "/paths/forms.resource",
        R"(<resources><resource name="paths\form" type="form"><form><window name="path"/></form></resource></resources>)");
    cResourceManager::Instance()->AddGroup(m_root);
    GUIFormResource* form = cResourceManager::GetTypeMap<GUIFormResource>().at("paths\\form");
    {
        cResourcePtr<LevelResource> level;
        const std::string log = CaptureLog([&] { EXPECT_TRUE(level.Load("levels\\named")); });
        EXPECT_EQ(log, "");
        EXPECT_EQ(level->GetPathForm().Get(), form);
        // The test's own pointer is not counted, so the 1 is the reference held by the loaded
        // level.
        EXPECT_EQ(form->GetRefCount(), 1);
    }
    // Unloading the level lets go of the form as well, which brings the count back to 0.
    EXPECT_EQ(form->GetRefCount(), 0);

    // No name gives no form, silently; an unknown one is logged and gives none.
    cResourcePtr<LevelResource> plain;
    EXPECT_EQ(CaptureLog([&] { EXPECT_TRUE(plain.Load("levels\\two")); }), "");
    EXPECT_TRUE(plain->GetPathForm().IsEmpty());
    cResourcePtr<LevelResource> unknown;
    // A missing form is not fatal: Load still succeeds and the board can be used without it.
    const std::string log = CaptureLog([&] { EXPECT_TRUE(unknown.Load("levels\\missing")); });
    EXPECT_NE(log.find("paths\\missing not found"), std::string::npos) << log;
    EXPECT_TRUE(unknown->GetPathForm().IsEmpty());
}
