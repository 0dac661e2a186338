#include "game/framework/ProfileList.h"

#include "tests/game/framework/FrameworkTestTypes.h"
#include "tests/game/framework/PlayerFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace playerfiles;
using frameworktest::AsNumber;
using frameworktest::NumberCreator;
using GameFramework::ProfileList;

namespace {

class ProfileListTest : public testing::Test
{
protected:
    std::string ListPath() const { return m_folder + "/usersdata/profiles.pmf"; }
    std::string ProfilesFolder() const { return m_folder + "/usersdata/profiles"; }
    std::string ProfilePath(const WString& name) const
    {
        return ProfilesFolder() + "/" + GameFramework::ProfileBase::MakeFileName(name) + ".prf";
    }

    static Bytes ListHeader() { return Bytes().Text("ZKPMF").U32(116); }
    static std::string ProfileFile(std::int32_t number)
    {
        return Bytes().Text(frameworktest::ProfileMagic).I32(frameworktest::ProfileVersion).I32(number).data;
    }

    std::unique_ptr<ProfileList> MakeList() { return std::make_unique<ProfileList>(m_creator); }

    // Two profiles that have both been current; Bob is current now.
    static void PlayAnnAndBob(ProfileList& list, std::int32_t ann, std::int32_t bob)
    {
        list.Create(u"Ann");
        list.Create(u"Bob");
        list.Select(u"Ann");
        AsNumber(list.GetCurrent())->number = ann;
        list.Select(u"Bob");
        AsNumber(list.GetCurrent())->number = bob;
    }

    std::string m_folder { testsupport::MakeTempDir("profile_list") };
    NumberCreator m_creator { m_folder };
};

std::vector<WString> Names(const ProfileList& list)
{
    std::vector<WString> names;
    for (const auto& [name, profile] : list.GetProfiles()) {
        names.push_back(name);
    }
    return names;
}

WString CurrentName(const ProfileList& list)
{
    return list.GetCurrent() != nullptr ? list.GetCurrent()->GetName() : WString();
}

} // namespace

TEST_F(ProfileListTest, EmptyListIsSeventeenBytes)
{
    const auto list = MakeList();
    EXPECT_TRUE(list->GetProfiles().empty());
    EXPECT_EQ(Read(ListPath()), ListHeader().U32(0).U32(0).data);
    EXPECT_EQ(Read(ListPath()).size(), 17u);
    EXPECT_TRUE(FilesIn(ProfilesFolder()).empty());
}

TEST_F(ProfileListTest, OneCurrentTwoUnitProfileIsTwentyNineBytes)
{
    const auto list = MakeList();
    ASSERT_NE(list->Create(u"Al"), nullptr);
    // A new profile is listed but not current, and has no file of its own yet.
    EXPECT_EQ(Read(ListPath()), ListHeader().U32(1).Wide(u"Al").U32(0).data);
    EXPECT_FALSE(Exists(ProfilePath(u"Al")));

    ASSERT_TRUE(list->Select(u"Al"));
    EXPECT_EQ(Read(ListPath()), ListHeader().U32(1).Wide(u"Al").Wide(u"Al").data);
    EXPECT_EQ(Read(ListPath()).size(), 29u);
    EXPECT_EQ(Read(ProfilePath(u"Al")), ProfileFile(0));
}

// One list driven through a sequence of operations; after each, the result, the names in
// order and the current name.
TEST_F(ProfileListTest, CreateSelectRenameDeleteTable)
{
    enum class Op { Create, Select, Rename, Delete };
    struct Step {
        Op op;
        WString name;
        WString newName;
        bool result;
        std::vector<WString> names;
        WString current;
    };
    const WString unit4950(1, char16_t { 4950 });
    const WString tooLong(41, char16_t { 60000 });
    const WString longest(40, char16_t { 60000 });
    const std::vector<Step> steps = {
        { Op::Create, u"Bob", {}, true, { u"Bob" }, u"" },
        { Op::Create, u"Bob", {}, false, { u"Bob" }, u"" },
        { Op::Select, u"Ann", {}, false, { u"Bob" }, u"" },
        { Op::Select, u"Bob", {}, true, { u"Bob" }, u"Bob" },
        { Op::Create, u"Ann", {}, true, { u"Ann", u"Bob" }, u"Bob" },
        // Case matters, and a prefix sorts first.
        { Op::Create, u"bob", {}, true, { u"Ann", u"Bob", u"bob" }, u"Bob" },
        { Op::Create, u"Bo", {}, true, { u"Ann", u"Bo", u"Bob", u"bob" }, u"Bob" },
        { Op::Rename, u"Bob", u"Bob", true, { u"Ann", u"Bo", u"Bob", u"bob" }, u"Bob" },
        { Op::Rename, u"Zed", u"Yan", true, { u"Ann", u"Bo", u"Bob", u"bob" }, u"Bob" },
        { Op::Rename, u"Bob", u"Ann", false, { u"Ann", u"Bo", u"Bob", u"bob" }, u"Bob" },
        { Op::Rename, u"Bob", u"Cid", true, { u"Ann", u"Bo", u"Cid", u"bob" }, u"Cid" },
        // The units 49, 50 and the one unit 4950 would share "4950.prf".
        { Op::Create, u"12", {}, true, { u"12", u"Ann", u"Bo", u"Cid", u"bob" }, u"Cid" },
        { Op::Create, unit4950, {}, false, { u"12", u"Ann", u"Bo", u"Cid", u"bob" }, u"Cid" },
        { Op::Rename, u"Ann", unit4950, false, { u"12", u"Ann", u"Bo", u"Cid", u"bob" }, u"Cid" },
        // A profile may take a name that gives its own file name.
        { Op::Rename, u"12", unit4950, true, { u"Ann", u"Bo", u"Cid", u"bob", unit4950 }, u"Cid" },
        { Op::Create, u"", {}, false, { u"Ann", u"Bo", u"Cid", u"bob", unit4950 }, u"Cid" },
        { Op::Create, tooLong, {}, false, { u"Ann", u"Bo", u"Cid", u"bob", unit4950 }, u"Cid" },
        { Op::Rename, u"Bo", tooLong, false, { u"Ann", u"Bo", u"Cid", u"bob", unit4950 }, u"Cid" },
        { Op::Delete, u"Zed", {}, false, { u"Ann", u"Bo", u"Cid", u"bob", unit4950 }, u"Cid" },
        { Op::Delete, u"Bo", {}, true, { u"Ann", u"Cid", u"bob", unit4950 }, u"Cid" },
        // The current profile gives way to the next name...
        { Op::Delete, u"Cid", {}, true, { u"Ann", u"bob", unit4950 }, u"bob" },
        { Op::Select, unit4950, {}, true, { u"Ann", u"bob", unit4950 }, unit4950 },
        // ...or, when it is the last, to the previous one.
        { Op::Delete, unit4950, {}, true, { u"Ann", u"bob" }, u"bob" },
        { Op::Create, longest, {}, true, { u"Ann", u"bob", longest }, u"bob" },
        { Op::Delete, u"bob", {}, true, { u"Ann", longest }, longest },
        { Op::Delete, longest, {}, true, { u"Ann" }, u"Ann" },
        { Op::Delete, u"Ann", {}, true, {}, u"" },
    };

    const auto list = MakeList();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        bool result = false;
        switch (step.op) {
        case Op::Create:
            result = list->Create(step.name) != nullptr;
            break;
        case Op::Select:
            result = list->Select(step.name);
            break;
        case Op::Rename:
            result = list->Rename(step.name, step.newName);
            break;
        case Op::Delete:
            result = list->Delete(step.name);
            break;
        }
        EXPECT_EQ(result, step.result);
        EXPECT_EQ(Names(*list), step.names);
        EXPECT_EQ(CurrentName(*list), step.current);

        // The list file always says the same.
        Bytes expected = ListHeader().U32(static_cast<std::uint32_t>(step.names.size()));
        for (const WString& name : step.names) {
            expected.Wide(name);
        }
        EXPECT_EQ(Read(ListPath()), expected.Wide(step.current).data);
    }
    // Deleting the only profile leaves the empty list and no profile file.
    EXPECT_EQ(Read(ListPath()).size(), 17u);
    EXPECT_TRUE(FilesIn(ProfilesFolder()).empty());
}

TEST_F(ProfileListTest, RenameMovesTheFileWithItsProgress)
{
    const auto list = MakeList();
    PlayAnnAndBob(*list, 7, 5);

    ASSERT_TRUE(list->Rename(u"Bob", u"Cid"));
    EXPECT_FALSE(Exists(ProfilePath(u"Bob")));
    EXPECT_EQ(Read(ProfilePath(u"Cid")), ProfileFile(5));
    EXPECT_EQ(CurrentName(*list), u"Cid");
}

// A profile that is not current has only its name in memory; renaming it must carry over what
// its file holds rather than write a fresh profile under the new name.
TEST_F(ProfileListTest, RenamingAnotherProfileKeepsItsProgress)
{
    const auto list = MakeList();
    PlayAnnAndBob(*list, 7, 0);

    ASSERT_TRUE(list->Rename(u"Ann", u"Amy"));
    EXPECT_FALSE(Exists(ProfilePath(u"Ann")));
    EXPECT_EQ(Read(ProfilePath(u"Amy")), ProfileFile(7));
    ASSERT_TRUE(list->Select(u"Amy"));
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 7);
}

TEST_F(ProfileListTest, RenameThatCannotWriteKeepsTheOldNameAndFile)
{
    const auto list = MakeList();
    list->Create(u"Bob");
    list->Select(u"Bob");
    AsNumber(list->GetCurrent())->number = 5;
    list->Save();
    // A folder where the new file would go: the rename onto it fails.
    std::filesystem::create_directories(ProfilePath(u"Cid"));

    std::string log = CaptureLog([&] { EXPECT_FALSE(list->Rename(u"Bob", u"Cid")); });
    EXPECT_TRUE(Contains(log, "Could not save file")) << log;
    EXPECT_EQ(Names(*list), std::vector<WString>({ u"Bob" }));
    EXPECT_EQ(CurrentName(*list), u"Bob");
    EXPECT_EQ(Read(ProfilePath(u"Bob")), ProfileFile(5));
}

TEST_F(ProfileListTest, RestartReadsTheListAndTheCurrentProfile)
{
    {
        const auto list = MakeList();
        PlayAnnAndBob(*list, 3, 0);
        // Written by the list's end, not by a save.
        AsNumber(list->GetCurrent())->number = 9;
    }
    const auto list = MakeList();
    EXPECT_EQ(Names(*list), std::vector<WString>({ u"Ann", u"Bob" }));
    ASSERT_EQ(CurrentName(*list), u"Bob");
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 9);
    list->Select(u"Ann");
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 3);
}

// Every damaged list file is refused as a whole: it is kept aside, logged and replaced by an
// empty list, and the profile files on disk stay.
TEST_F(ProfileListTest, DamagedListIsKeptAsideAndReplacedByAnEmptyList)
{
    const std::string whole = ListHeader().U32(2).Wide(u"Ann").Wide(u"Bob").Wide(u"Bob").data;
    std::vector<std::pair<std::string, std::string>> corpus = {
        { "wrong magic", "ZKPMX" + whole.substr(5) },
        { "wrong version", ListHeader().data.substr(0, 5) + Bytes().U32(115).data + whole.substr(9) },
        { "huge count", ListHeader().U32(0x40000000).Wide(u"Ann").Wide(u"Ann").data },
        { "huge name length", ListHeader().U32(1).U32(0xFFFFFFFF).data + "AnnAnn" },
        { "current name cut", ListHeader().U32(1).Wide(u"Ann").U32(3).data + "A" },
    };
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        corpus.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    }

    for (const auto& [what, bytes] : corpus) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(m_folder);
        testsupport::WriteFile(ListPath(), bytes);
        testsupport::WriteFile(ProfilePath(u"Ann"), ProfileFile(4));

        std::unique_ptr<ProfileList> list;
        const std::string log = CaptureLog([&] { list = MakeList(); });
        EXPECT_TRUE(Contains(log, "profiles.pmf is damaged")) << log;
        EXPECT_TRUE(list->GetProfiles().empty());
        EXPECT_EQ(list->GetCurrent(), nullptr);
        EXPECT_EQ(Read(ListPath()), ListHeader().U32(0).U32(0).data);
        EXPECT_EQ(Read(ListPath() + ".damaged"), bytes);
        EXPECT_EQ(Read(ProfilePath(u"Ann")), ProfileFile(4));
    }
}

TEST_F(ProfileListTest, EveryDamagedCopyIsKept)
{
    for (const char* bytes : { "first", "second", "third" }) {
        testsupport::WriteFile(ListPath(), bytes);
        CaptureLog([&] { MakeList(); });
    }
    EXPECT_EQ(Read(ListPath() + ".damaged"), "first");
    EXPECT_EQ(Read(ListPath() + ".damaged2"), "second");
    EXPECT_EQ(Read(ListPath() + ".damaged3"), "third");
}

TEST_F(ProfileListTest, DamagedProfileFileIsKeptAsideAndStartsAnew)
{
    PlayAnnAndBob(*MakeList(), 3, 9);
    const std::string damaged = ProfileFile(9).substr(0, 11);
    testsupport::WriteFile(ProfilePath(u"Bob"), damaged);

    std::unique_ptr<ProfileList> list;
    const std::string log = CaptureLog([&] { list = MakeList(); });
    EXPECT_TRUE(Contains(log, "is damaged")) << log;
    ASSERT_EQ(CurrentName(*list), u"Bob");
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 0);
    EXPECT_EQ(Read(ProfilePath(u"Bob")), ProfileFile(0));
    EXPECT_EQ(Read(ProfilePath(u"Bob") + ".damaged"), damaged);
    list->Select(u"Ann");
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 3);
}

// A file left under a new profile's name by a list that was lost is not silently deleted.
TEST_F(ProfileListTest, CreatingOverAnUnlistedFileKeepsItAside)
{
    testsupport::WriteFile(ProfilePath(u"Bob"), ProfileFile(6));
    const auto list = MakeList();
    CaptureLog([&] { ASSERT_NE(list->Create(u"Bob"), nullptr); });
    EXPECT_FALSE(Exists(ProfilePath(u"Bob")));
    EXPECT_EQ(Read(ProfilePath(u"Bob") + ".damaged"), ProfileFile(6));
    list->Select(u"Bob");
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 0);
}

// The save is cut short at every byte, as a full disk would cut it: each file holds either
// what it held before or the whole of what was saved, and no temporary file is left behind.
TEST_F(ProfileListTest, InterruptedSaveLeavesThePreviousFiles)
{
    const auto list = MakeList();
    list->Create(u"Ann");
    list->Select(u"Ann");
    AsNumber(list->GetCurrent())->number = 1;
    list->Save();
    const std::string oldList = Read(ListPath());
    const std::string oldProfile = Read(ProfilePath(u"Ann"));
    const std::string newProfile = ProfileFile(2);

    list->Create(u"Bob");
    AsNumber(list->GetCurrent())->number = 2;
    const std::size_t newListSize = oldList.size() + 10;
    for (std::size_t limit = 0; limit < newListSize; ++limit) {
        SCOPED_TRACE(limit);
        // Create saved the new list already; put the old one back before each cut save.
        testsupport::WriteFile(ListPath(), oldList);
        SaveWithByteLimit(limit, [&] { list->Save(); });
        EXPECT_EQ(Read(ListPath()), oldList);
        const std::string profile = Read(ProfilePath(u"Ann"));
        EXPECT_TRUE(profile == oldProfile || profile == newProfile);
        testsupport::WriteFile(ProfilePath(u"Ann"), oldProfile);
    }
    EXPECT_EQ(FilesIn(m_folder + "/usersdata"), std::vector<std::string>({ "profiles.pmf" }));
    EXPECT_EQ(FilesIn(ProfilesFolder()), std::vector<std::string>({ "65110110.prf" }));
}

// A rename stopped at any byte (as a full disk or a kill stops it) leaves a list whose every
// name has its progress on disk: the new file is written, then the list, and only then does
// the old file go.
TEST_F(ProfileListTest, RenameStoppedAtAnyByteKeepsTheProgressListed)
{
    const std::size_t profileFile = ProfileFile(5).size();
    const std::size_t listFile = ListHeader().U32(2).Wide(u"Ann").Wide(u"Cid").Wide(u"Cid").data.size();
    // Each side of every file's length: nothing written, the new profile file only, that and
    // the list, everything.
    for (const std::size_t limit : { std::size_t { 0 }, profileFile - 1, profileFile, listFile - 1, listFile }) {
        SCOPED_TRACE(limit);
        std::filesystem::remove_all(m_folder);
        PlayAnnAndBob(*MakeList(), 7, 5);
        SaveWithByteLimit(limit, [&] {
            // Never deleted: the child leaves without the end's save of the current profile.
            auto* list = new ProfileList(m_creator);
            list->Rename(u"Bob", u"Cid");
        });

        const auto list = MakeList();
        ASSERT_EQ(list->GetProfiles().size(), 2u);
        const WString current = CurrentName(*list);
        EXPECT_TRUE(current == u"Bob" || current == u"Cid");
        EXPECT_EQ(AsNumber(list->GetCurrent())->number, 5);
        list->Select(u"Ann");
        EXPECT_EQ(AsNumber(list->GetCurrent())->number, 7);
    }
}

// The list a rename cut short by an older build leaves: it names the new file, which was
// never written, while the progress sits in the old one. The listed profile takes that file
// over, but only where the pairing cannot be wrong.
TEST_F(ProfileListTest, ListedProfileWithoutItsFileTakesOverTheOneUnownedFile)
{
    testsupport::WriteFile(ListPath(), ListHeader().U32(2).Wide(u"Ann").Wide(u"Cid").Wide(u"Cid").data);
    testsupport::WriteFile(ProfilePath(u"Ann"), ProfileFile(7));
    testsupport::WriteFile(ProfilePath(u"Bob"), ProfileFile(5));
    {
        std::unique_ptr<ProfileList> list;
        const std::string log = CaptureLog([&] { list = MakeList(); });
        EXPECT_TRUE(Contains(log, "takes over")) << log;
        ASSERT_EQ(CurrentName(*list), u"Cid");
        EXPECT_EQ(AsNumber(list->GetCurrent())->number, 5);
        EXPECT_FALSE(Exists(ProfilePath(u"Bob")));
        EXPECT_EQ(Read(ProfilePath(u"Ann")), ProfileFile(7));
    }

    // Two unowned files: which one was Cid's cannot be told, so neither is touched.
    std::filesystem::remove_all(m_folder);
    testsupport::WriteFile(ListPath(), ListHeader().U32(1).Wide(u"Cid").Wide(u"Cid").data);
    testsupport::WriteFile(ProfilePath(u"Bob"), ProfileFile(5));
    testsupport::WriteFile(ProfilePath(u"Dan"), ProfileFile(6));
    const auto list = MakeList();
    EXPECT_EQ(AsNumber(list->GetCurrent())->number, 0);
    EXPECT_EQ(Read(ProfilePath(u"Bob")), ProfileFile(5));
    EXPECT_EQ(Read(ProfilePath(u"Dan")), ProfileFile(6));
}

// A list or profile file that exists but cannot be read (here a folder in its place; a file
// without read permission is the same to the program) is not taken for a missing one: it is
// logged and nothing is saved over it while the program runs.
TEST_F(ProfileListTest, UnreadableFilesAreLeftAloneForTheRun)
{
    PlayAnnAndBob(*MakeList(), 7, 5);
    std::filesystem::remove(ProfilePath(u"Bob"));
    std::filesystem::create_directories(ProfilePath(u"Bob"));
    {
        std::unique_ptr<ProfileList> list;
        const std::string log = CaptureLog([&] {
            list = MakeList();
            list->Save();
            list.reset();
        });
        EXPECT_TRUE(Contains(log, "cannot be read")) << log;
        EXPECT_TRUE(Contains(log, "Not saved")) << log;
    }
    EXPECT_TRUE(std::filesystem::is_directory(ProfilePath(u"Bob")));
    EXPECT_EQ(Read(ProfilePath(u"Ann")), ProfileFile(7));

    const std::string listBytes = Read(ListPath());
    std::filesystem::remove(ListPath());
    std::filesystem::create_directories(ListPath());
    testsupport::WriteFile(ListPath() + "/inside", listBytes);
    std::unique_ptr<ProfileList> list;
    const std::string log = CaptureLog([&] {
        list = MakeList();
        list->Create(u"Eve");
    });
    EXPECT_TRUE(Contains(log, "cannot be read")) << log;
    EXPECT_TRUE(list->GetProfiles().size() <= 1u);
    EXPECT_EQ(Read(ListPath() + "/inside"), listBytes);
    EXPECT_EQ(Read(ProfilePath(u"Ann")), ProfileFile(7));
}
