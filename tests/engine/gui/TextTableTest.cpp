/*
 * Tests text lookup by id and by section, and the loading of text resources from markup, a folder,
 * a pack and raw bytes. Every test starts with a fresh resource manager and its own temporary
 * folder. TableOf() loads a named resource through the manager and puts a TextTable over it;
 * FromBytes() goes round the manager and builds a resource straight from a file of given bytes.
 * Reference counts matter throughout, since a table holds on to its resource.
 */
#include "engine/gui/TextTable.h"

#include "engine/core/cMemoryStream.h"
#include "engine/gui/GUITextResource.h"
#include "engine/resources/cResourceGroup.h"
#include "engine/resources/cResourceManager.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// The same id is spelled in three letter cases, one per resource. In a raw string the \n of
// "lines" is a backslash and a letter; turning it into a line break is left to the loader.
const char* const kList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="lower" type="text"><section name="Common"><text id="exit_title" text="lower"/></section></resource>
  <resource name="mixed" type="text"><section name="Common"><text id="Exit_Title" text="mixed"/></section></resource>
  <resource name="upper" type="text">
    <section name="Common">
      <text id="EXIT_TITLE" text="upper"/>
      <text text="no id"/>
      <text id="empty"/>
      <text id="lines" text="one\ntwo"/>
      <note id="skipped" text="not a text"/>
    </section>
    <other><text id="outside" text="not in a section"/></other>
    <section name="later"><text id="exit_title" text="later section"/></section>
  </resource>
</resources>
)";

class TextTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Reset();
        // The static counter gives each test of the run a folder name of its own.
        m_folder = testsupport::MakeTempDir("texts" + std::to_string(++s_folders));
    }

    void TearDown() override
    {
        // The table lets go of its resource while the manager still exists.
        m_table.reset();
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
    }

    // Leaves a new manager that knows the text type but has no groups. Tables on the old manager's
    // resources have to be gone before this is called.
    static void Reset()
    {
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
        RegisterTextResourceType(cResourceManager::CreateInstance());
    }

    // Each call replaces the fixture's table, so a reference returned earlier is dead afterwards.
    // The local handle ends here too, and the table's own reference keeps the resource in use.
    TextTable& TableOf(const std::string& name)
    {
        m_table = std::make_unique<TextTable>();
        cResourcePtr<GUITextResource> handle(name);
        EXPECT_FALSE(handle.IsEmpty()) << name;
        m_table->SetResource(handle);
        return *m_table;
    }

    // A "text" resource whose bytes are `bytes`, as a pack entry or a file would give them.
    GUITextResource* FromBytes(const std::string& bytes)
    {
        // A new file for each call keeps earlier resources' data as it was; m_owned keeps the
        // returned pointer valid until the test ends.
        const std::string path = m_folder + "/bytes" + std::to_string(++m_files);
        testsupport::WriteFile(path, bytes);
        m_owned.push_back(std::make_unique<GUITextResource>("damaged", cResourceDataSource::FromFile(path)));
        return m_owned.back().get();
    }

    std::string m_folder;
    std::unique_ptr<TextTable> m_table;
    std::vector<std::unique_ptr<GUITextResource>> m_owned;
    int m_files { 0 };
    static inline int s_folders { 0 };
};

TEST_F(TextTableTest, IdsAnswerInAnyLetterCaseAndSectionsOnlyInLowerCase)
{
    testsupport::WriteFile(m_folder + "/texts.resource", kList);
    cResourceManager::Instance()->AddGroup(m_folder);
    for (const char* name : { "lower", "mixed", "upper" }) {
        SCOPED_TRACE(name);
        TextTable& table = TableOf(name);
        for (const char* id : { "EXIT_TITLE", "exit_title", "Exit_Title" }) {
            EXPECT_FALSE(table.GetText(id).empty()) << id;
            EXPECT_FALSE(table.GetSectionText("common", id).empty()) << id;
        }
        // Sections are stored lower-case and the query's section is taken as it is.
        EXPECT_EQ(table.GetSectionText("Common", "exit_title"), u"");
    }
    TextTable& table = TableOf("upper");
    // The later section wins the map over all sections; each section keeps its own.
    EXPECT_EQ(table.GetText("EXIT_TITLE"), u"later section");
    EXPECT_EQ(table.GetSectionText("common", "EXIT_TITLE"), u"upper");
    // A text element without an id is stored under the key "id".
    EXPECT_EQ(table.GetText("id"), u"no id");
    EXPECT_EQ(table.GetText("empty"), u"");
    EXPECT_EQ(table.GetText("lines"), u"one\ntwo");
    // A note inside a section and a text outside one are both passed over, so these ids answer
    // like unknown ones.
    EXPECT_EQ(table.GetText("skipped"), u"");
    EXPECT_EQ(table.GetText("outside"), u"");
    // A missing id is entered with the empty text.
    EXPECT_EQ(table.GetResource()->GetTexts().count("missing"), 0u);
    EXPECT_EQ(table.GetText("MISSING"), u"");
    EXPECT_EQ(table.GetResource()->GetTexts().count("missing"), 1u);
}

TEST_F(TextTableTest, EveryQueryIsEmptyWithoutAResource)
{
    TextTable table;
    EXPECT_EQ(table.GetText("EXIT_TITLE"), u"");
    EXPECT_EQ(table.GetSectionText("common", "EXIT_TITLE"), u"");
    cResourcePtr<GUITextResource> none;
    // Setting an empty handle must leave the table as harmless to query as one that was never
    // given a resource.
    table.SetResource(none);
    EXPECT_EQ(table.GetText("EXIT_TITLE"), u"");
}

TEST_F(TextTableTest, TheTableKeepsItsResourceReferenced)
{
    testsupport::WriteFile(m_folder + "/texts.resource", kList);
    cResourceManager::Instance()->AddGroup(m_folder);
    // Plain pointers from the type map add no reference, so the counts below come from handles and
    // tables alone.
    GUITextResource* upper = cResourceManager::GetTypeMap<GUITextResource>()["upper"];
    GUITextResource* lower = cResourceManager::GetTypeMap<GUITextResource>()["lower"];
    {
        TextTable table;
        {
            cResourcePtr<GUITextResource> handle("upper");
            table.SetResource(handle);
            table.SetResource(handle); // the same again keeps one reference of the table's
        }
        // The handle is gone and the table was given the same resource twice, yet one reference is
        // left.
        EXPECT_EQ(upper->GetRefCount(), 1);
        cResourcePtr<GUITextResource> other("lower");
        table.SetResource(other);
        EXPECT_EQ(upper->GetRefCount(), 0);
        // One reference is held by "other" and one by the table; "upper" dropped to 0 when the
        // table switched.
        EXPECT_EQ(lower->GetRefCount(), 2);
    }
    EXPECT_EQ(lower->GetRefCount(), 0);
}

// The two languages the build writes, read from their folder and from a pack of it.
TEST_F(TextTableTest, FolderAndPackGiveTheSameTexts)
{
    const std::string folder = std::string(ORV_BIN_DIR) + "/localization";
    cResourceManager::Instance()->AddGroup(folder);
    std::map<std::string, std::map<std::string, GUITextResource::TextMap>> fromFolder;
    std::map<std::string, GUITextResource::TextMap> textsFromFolder;
    for (const char* language : { "en", "ru" }) {
        TextTable& table = TableOf(language);
        EXPECT_FALSE(table.GetText("EXIT_TITLE").empty()) << language;
        EXPECT_FALSE(table.GetText("expert").empty()) << language;
        // Copies, because the next TableOf() releases this language's resource and Reset() later
        // deletes the manager.
        fromFolder[language] = table.GetResource()->GetSections();
        textsFromFolder[language] = table.GetResource()->GetTexts();
    }
    // Drops the last table before Reset() deletes the manager it got its resource from.
    m_table.reset();
    const std::string pack = m_folder + "/localization";
    ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(folder, pack, ARCHIVE_DEFAULT_METHOD));
    // With the folder's group gone, "en" and "ru" can be found in the pack alone, so the
    // comparison cannot pass by reading the folder twice.
    Reset();
    cResourceManager::Instance()->AddGroup(pack);
    ASSERT_TRUE(cResourceManager::Instance()->FindGroup(pack)->IsPack());
    for (const char* language : { "en", "ru" }) {
        SCOPED_TRACE(language);
        TextTable& table = TableOf(language);
        EXPECT_EQ(table.GetResource()->GetSections(), fromFolder[language]);
        EXPECT_EQ(table.GetResource()->GetTexts(), textsFromFolder[language]);
    }
    EXPECT_EQ(TableOf("ru").GetText("EXIT_TITLE"), u"Покинуть Орвалеску?");
}

TEST_F(TextTableTest, DamagedBinaryTextsAreRefusedWhole)
{
    // Needs no data to read from: it is filled by hand and serves just to write a valid file.
    GUITextResource source("source", cResourceDataSource());
    source.GetTexts() = { { "a", u"alpha" }, { "b", u"beta" } };
    source.GetSections() = { { "common", { { "a", u"alpha" } } }, { "more", { { "b", u"beta" } } } };
    cMemoryStream written;
    source.Save(written);
    const std::string good = Bytes(written);

    // The undamaged bytes must load, or the refusals below would prove nothing.
    GUITextResource* intact = FromBytes(good);
    EXPECT_TRUE(intact->Load());
    EXPECT_EQ(intact->GetTexts(), source.GetTexts());
    EXPECT_EQ(intact->GetSections(), source.GetSections());

    // Returns a copy of the good bytes with the four at the given offset overwritten; the length
    // stays the same.
    auto withU32 = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offset of the section count: 4 for the text count, 19 for "a" with "alpha" and 17 for "b"
    // with "beta" make 40. Lengths take four bytes, id letters one, text letters two.
    const std::size_t firstEntry = 4 + 4 + 1 + 4 + 5 * 2 + 4 + 1 + 4 + 4 * 2; // two texts
    const Case cases[] = {
        { "text count beyond the data", withU32(0, 0x7FFFFFFF) },
        { "id length beyond the data", withU32(4, 1000) },
        { "text length beyond the data", withU32(9, 0x40000000) },
        { "section count beyond the data", withU32(firstEntry, 3) },
        { "cut inside the sections", good.substr(0, good.size() - 3) },
        { "cut inside a count", good.substr(0, 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUITextResource* damaged = FromBytes(c.bytes);
        const std::string log = CaptureLog([&] { EXPECT_FALSE(damaged->Load()); });
        EXPECT_EQ(CountOf(log, "Incorrect \"damaged\" file format"), 1u) << log;
        // In the cut and section cases the texts were read in full before the fault, and they must
        // be gone all the same.
        EXPECT_TRUE(damaged->GetTexts().empty());
        EXPECT_TRUE(damaged->GetSections().empty());
    }
}

} // namespace
