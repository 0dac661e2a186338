#include "engine/resources/cResourceGroup.h"

#include "engine/core/FileHelpers.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cXmlResource.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using NameAndType = std::pair<std::string, std::string>;

std::vector<NameAndType> Listed(const cResourceGroup& group)
{
    std::vector<NameAndType> listed;
    for (cResource* resource : group.GetResources()) {
        listed.emplace_back(resource->GetName(), resource->GetTypeName());
    }
    return listed;
}

class cResourceGroupTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        m_root = testsupport::MakeTempDir("group");
        testsupport::WriteFile(m_root + "/readme.txt", "read me");
        testsupport::WriteFile(m_root + "/noext", "no extension");
        testsupport::WriteFile(m_root + "/a.b.cnt", "two dots");
        testsupport::WriteFile(m_root + "/x.cnt", "x as counting");
        testsupport::WriteFile(m_root + "/x.xml", "<x/>");
        testsupport::WriteFile(m_root + "/Empty.resource", "<list><note name=\"n\" type=\"counting\"/></list>");
        testsupport::WriteFile(m_root + "/audio/game/Chip_Swap.CNT", "swap");
        testsupport::WriteFile(m_root + "/GUI/Windows/Main.xml", "<window name=\"main\"/>");
        testsupport::WriteFile(m_root + "/lists/defs.resource",
            "<list><resource name=\"Forms\\Main_Menu\" type=\"counting\" payload=\"menu\"/>"
            "<resource name=\"raw\" type=\"unknown\"/></list>");
    }

    std::string m_root;
};

// Sub-folders (in byte order, so "GUI" before "audio") come depth first before a folder's own
// files; folders keep their letter case, file names are lower-cased without their extension,
// a root file's name begins with a backslash and list names are used as written.
TEST_F(cResourceGroupTest, NamesFollowTheFolderTreeAndSubFoldersComeFirst)
{
    const std::vector<NameAndType> expected = {
        { "GUI\\Windows\\main", "xml" },
        { "audio\\game\\chip_swap", "counting" },
        { "Forms\\Main_Menu", "counting" },
        { "raw", "data" },
        { "\\empty", "data" },
        { "\\a.b", "counting" },
        { "\\noext", "data" },
        { "\\readme", "data" },
        { "\\x", "counting" },
        { "\\x", "xml" },
    };
    const std::string before = GetCurrentDirectoryPath();
    Manager()->AddGroup(m_root);
    EXPECT_EQ(GetCurrentDirectoryPath(), before);
    const cResourceGroup* group = Manager()->FindGroup(m_root);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsPack());
    EXPECT_EQ(Listed(*group), expected);

    // The same order on another run.
    ResetManager();
    Manager()->AddGroup(m_root);
    EXPECT_EQ(Listed(*Manager()->FindGroup(m_root)), expected);
}

TEST_F(cResourceGroupTest, ResourcesReadTheirFilesOnFirstReference)
{
    Manager()->AddGroup(m_root);

    // Two files of one name and two types: each typed lookup finds its own.
    cResourcePtr<cCountingResource> counting("\\x");
    ASSERT_FALSE(counting.IsEmpty());
    EXPECT_EQ(counting->Text(), "x as counting");
    cResourcePtr<cXmlResource> xml;
    xml.Load("GUI\\Windows\\main");
    ASSERT_FALSE(xml.IsEmpty());
    EXPECT_EQ(xml->GetRoot().name, "window");

    cDataResource* data = Manager()->GetResource<cDataResource>("\\noext");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetData().GetSize(), 12u);
    // The last release frees the bytes; the next first reference reads them again.
    data->Release();
    EXPECT_EQ(data->GetData().GetSize(), 0u);
    Manager()->GetResource<cDataResource>("\\noext");
    EXPECT_EQ(data->GetData().GetSize(), 12u);
    data->Release();

    // A list that defines nothing stays available as its own bytes.
    cDataResource* empty = Manager()->GetResource<cDataResource>("\\empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_GT(empty->GetData().GetSize(), 0u);
    empty->Release();
}

TEST_F(cResourceGroupTest, XmlDocumentsStayAfterTheLastReleaseAndParseAgain)
{
    Manager()->AddGroup(m_root);
    cXmlResource* xml = Manager()->GetResource<cXmlResource>("\\x");
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->GetRoot().name, "x");
    xml->Release();
    EXPECT_EQ(xml->GetRoot().name, "x");

    testsupport::WriteFile(m_root + "/x.xml", "<y a=\"1\"/>");
    Manager()->GetResource<cXmlResource>("\\x");
    EXPECT_EQ(xml->GetRoot().name, "y");
    EXPECT_EQ(XmlGetString(&xml->GetRoot(), "a", ""), "1");
    xml->Release();
}

TEST_F(cResourceGroupTest, AVanishedFileLoadsNothingAndIsNotCreated)
{
    Manager()->AddGroup(m_root);
    std::filesystem::remove(m_root + "/readme.txt");
    cDataResource* data = nullptr;
    const std::string log = CaptureLog([&] { data = Manager()->GetResource<cDataResource>("\\readme"); });
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetData().GetSize(), 0u);
    EXPECT_TRUE(Contains(log, "Could not open file")) << log;
    EXPECT_FALSE(std::filesystem::exists(m_root + "/readme.txt"));
    EXPECT_EQ(data->GetDataSource().GetSize(), 0u);
    EXPECT_EQ(data->GetDataSource().GetStream(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_root + "/readme.txt"));
    data->Release();
}

} // namespace

namespace {

// A folder the scan cannot enter is logged and skipped with what it holds; the scan must not
// go on listing the folder it stands in, which found that same folder again without end.
TEST_F(cResourceGroupTest, FoldersThatCannotBeEnteredAreSkipped)
{
    const std::string root = testsupport::MakeTempDir("unenterable");
    testsupport::WriteFile(root + "/kept.cnt", "kept");
    testsupport::WriteFile(root + "/inner/deep.cnt", "deep");
    // A backslash in a folder's name becomes a separator in the file layer: such a folder can
    // be listed but never entered, whoever runs the program.
    testsupport::WriteFile(root + "/inner/bad\\name/lost.cnt", "lost");
    if (geteuid() != 0) {
        testsupport::WriteFile(root + "/locked/lost.cnt", "lost");
        std::filesystem::permissions(root + "/locked", std::filesystem::perms::none);
    }
    const std::string before = GetCurrentDirectoryPath();

    const std::string log = CaptureLog([&] { Manager()->AddGroup(root); });
    EXPECT_TRUE(Contains(log, "inner\\bad\\name cannot be entered")) << log;
    EXPECT_EQ(Listed(*Manager()->FindGroup(root)),
        (std::vector<NameAndType> { { "inner\\deep", "counting" }, { "\\kept", "counting" } }));
    EXPECT_EQ(GetCurrentDirectoryPath(), before);
    if (geteuid() != 0) {
        std::filesystem::permissions(root + "/locked", std::filesystem::perms::owner_all);
    }
}

} // namespace
