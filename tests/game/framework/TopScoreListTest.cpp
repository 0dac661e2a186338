/*
 * Checks how the top score list loads, repairs and saves its file, byte for byte. Constructing a
 * list already does the file work: it reads the stored tables, or writes one default table where
 * the file is missing, empty or damaged. The tests build their input from the same Header and
 * Table helpers, so a change of the format has to be made there too. Damaged content must survive
 * in a copy beside the new file.
 */
#include "game/framework/TopScoreList.h"

#include "tests/game/framework/FrameworkTestTypes.h"
#include "tests/game/framework/PlayerFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace playerfiles;
using frameworktest::NumberCreator;
using GameFramework::TopScoreList;

namespace {

class TopScoreListTest : public testing::Test
{
protected:
    std::string FilePath() const { return m_folder + "/usersdata/topscores.hsf"; }

    // Thirteen bytes: five of magic, four of version and four of table count. The offsets 9 and 13
    // used on the damaged files below depend on this.
    static Bytes Header(std::uint32_t tables) { return Bytes().Text("ZKPMF").U32(116).U32(tables); }
    // A base table: reserved, name, score.
    static Bytes& Table(Bytes& bytes, const WString& name, float score)
    {
        // The eight bytes of the reserved value all differ, so a lost or reordered byte shows up
        // in the comparison.
        return bytes.Value(std::uint64_t { 0x0102030405060708 }).Wide(name).Value(score);
    }

    std::string m_folder { testsupport::MakeTempDir("top_scores") };
    // Has to be declared after m_folder, which it is built from: members are initialised in the
    // order of declaration.
    NumberCreator m_creator { m_folder };
};

} // namespace

TEST_F(TopScoreListTest, MissingFileIsWrittenWithOneDefaultTable)
{
    const TopScoreList list(m_creator);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_EQ(m_creator.tablesMade, 1);
    EXPECT_EQ(
        Read(FilePath()), Header(1).Value(std::uint64_t { 0 }).Wide(frameworktest::DefaultTableName).Value(0.0f).data);
}

TEST_F(TopScoreListTest, EveryStoredTableIsReadAndWrittenBack)
{
    Bytes bytes = Header(2);
    Table(bytes, u"first", 1.5f);
    Table(bytes, u"second and longer", 2.5f);
    testsupport::WriteFile(FilePath(), bytes.data);

    TopScoreList list(m_creator);
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries()[0]->m_name, u"first");
    EXPECT_EQ(list.GetEntries()[1]->m_score, 2.5f);
    EXPECT_EQ(list.GetEntries()[1]->m_reserved64, 0x0102030405060708u);
    EXPECT_TRUE(list.GetEntries()[0]->Less(*list.GetEntries()[1]));
    EXPECT_FALSE(list.GetEntries()[1]->Less(*list.GetEntries()[0]));
    // With the old file gone, the bytes compared below can only come from Save.
    std::filesystem::remove(FilePath());
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(Read(FilePath()), bytes.data);
}

TEST_F(TopScoreListTest, DamagedFileIsKeptAsideAndReplacedByDefaults)
{
    Bytes whole = Header(1);
    Table(whole, u"a name of some length", 3.0f);
    // Each entry spoils one thing and keeps the rest as valid as it can, so that one check has to
    // catch it. The two huge lengths must be refused without trusting them for an allocation or a
    // read.
    std::vector<std::pair<std::string, std::string>> corpus = {
        { "wrong magic", "ZKPRF" + whole.data.substr(5) },
        { "wrong version", Bytes().Text("ZKPMF").U32(102).data + whole.data.substr(9) },
        { "huge table count", Header(0xFFFFFFFF).data + whole.data.substr(13) },
        // One table announced in 40 bytes: fewer than that table takes.
        { "short for its tables", (whole.data + std::string(40, 'x')).substr(0, 40) },
        { "huge name length", Header(1).Value(std::uint64_t { 0 }).U32(0x7FFFFFFF).data + std::string(40, 'x') },
    };
    // Starts at 1 because an empty file is treated differently, and stops short of the full size
    // because that file is valid.
    for (std::size_t cut = 1; cut < whole.data.size(); ++cut) {
        corpus.emplace_back("cut at " + std::to_string(cut), whole.data.substr(0, cut));
    }
    for (const auto& [what, bytes] : corpus) {
        SCOPED_TRACE(what);
        // Clears the new file and the damaged copy of the previous entry, which could otherwise
        // satisfy the checks for this one.
        std::filesystem::remove_all(m_folder);
        testsupport::WriteFile(FilePath(), bytes);

        std::unique_ptr<TopScoreList> list;
        const std::string log = CaptureLog([&] { list = std::make_unique<TopScoreList>(m_creator); });
        EXPECT_TRUE(Contains(log, "topscores.hsf is damaged")) << log;
        ASSERT_EQ(list->GetEntries().size(), 1u);
        EXPECT_EQ(list->GetEntries()[0]->m_name, frameworktest::DefaultTableName);
        EXPECT_EQ(Read(FilePath()),
            Header(1).Value(std::uint64_t { 0 }).Wide(frameworktest::DefaultTableName).Value(0.0f).data);
        EXPECT_EQ(Read(FilePath() + ".damaged"), bytes);
    }
}

TEST_F(TopScoreListTest, EmptyFileIsReplacedWithoutACopy)
{
    testsupport::WriteFile(FilePath(), "");
    const TopScoreList list(m_creator);
    EXPECT_EQ(list.GetEntries().size(), 1u);
    // 13 bytes of header, 8 reserved, 4 of score, and the remaining 32 for the stored default
    // name.
    EXPECT_EQ(Read(FilePath()).size(), 57u);
    EXPECT_FALSE(Exists(FilePath() + ".damaged"));
}
