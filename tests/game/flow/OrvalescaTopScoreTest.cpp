/*
 * Checks the high score table by itself and through TopScoreList, which reads and writes it as a
 * file in the fixture's player folder. A new table takes its level records from the configured
 * stages, then the tests add scores, offer level results or load stored bytes and compare what the
 * table holds. CurrentTopScore is the state they share: making a table sets it, and the tests that
 * go through a list reach their table by it. Several expectations spell out the file layout byte
 * by byte, so a change of format has to be made here too.
 */
#include "game/flow/OrvalescaTopScore.h"

#include "engine/core/cMemoryStream.h"
#include "game/flow/GameProfileCreator.h"
#include "game/framework/TopScoreList.h"
#include "tests/game/flow/PlayerRecordFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

using namespace playerfiles;

namespace {

using Entry = std::pair<std::int32_t, WString>;

// The top ten from the highest score down, as the records screen shows it.
std::vector<Entry> FromTheTop(const OrvalescaTopScore& table)
{
    // The container sorts by ascending score and keeps equal scores in the order they were added.
    // Read backwards, the highest comes first and, among equals, the newest.
    return std::vector<Entry>(table.m_top_ten.rbegin(), table.m_top_ten.rend());
}

// Written out as literals instead of being read from a table, so a change of the seeded scores
// shows as a failure. The order is that of FromTheTop, highest first.
std::vector<Entry> DefaultTopTen()
{
    std::vector<Entry> entries;
    for (const std::int32_t score : { 1000000, 500000, 100000, 50000, 10000, 5000, 1000, 500, 100, 10 }) {
        entries.emplace_back(score, u"Halvernox Play");
    }
    return entries;
}

class OrvalescaTopScoreTest : public PlayerRecordTest
{
};

} // namespace

// A new installation: ten seeded entries and one record per configured level, the figures
// from the level's attributes or 100 where it has none.
TEST_F(OrvalescaTopScoreTest, DefaultFileHoldsTheSeededTopTenAndOneRecordPerLevel)
{
    // Nothing calls Save in this test, yet the file is read at the end: making the list over a
    // folder without a score file has to write one.
    GameProfileCreator creator(m_folder);
    const GameFramework::TopScoreList list(creator);
    ASSERT_EQ(list.GetEntries().size(), 1u);
    ASSERT_EQ(CurrentTopScore, list.GetEntries()[0].get());
    EXPECT_EQ(FromTheTop(*CurrentTopScore), DefaultTopTen());

    Bytes expected;
    // The header takes 13 bytes: five characters, then two 32-bit numbers, the second being the
    // count of tables that follow. The tests below use 13 as the offset of the first table.
    expected.Text("ZKPMF").U32(116).U32(1);
    expected.Value(std::uint64_t { 0 }).Wide(u"").Value(0.0f);
    expected.U32(10);
    const std::vector<Entry> topTen = DefaultTopTen();
    // The file holds the entries from the lowest score up, so the list made for the screen is
    // walked backwards.
    for (auto entry = topTen.rbegin(); entry != topTen.rend(); ++entry) {
        expected.I32(entry->first).Wide(entry->second);
    }
    // A key is stage * 1000 + level, both counted from zero: the second level of the sixth stage
    // is 5001. Score and time fall back to 100 separately, as level 1 shows with its own 4000 and
    // a default time.
    const std::vector<std::pair<std::int32_t, std::pair<std::int32_t, float>>> levels = {
        { 0, { 2500, 61.5f } },
        { 1, { 4000, 100.0f } },
        { 2, { 100, 42.25f } },
        { 1000, { 100, 100.0f } },
        { 1001, { 100, 100.0f } },
        { 2000, { 100, 100.0f } },
        { 2001, { 100, 100.0f } },
        { 2002, { 100, 100.0f } },
        { 2003, { 100, 100.0f } },
        { 3000, { 100, 100.0f } },
        { 4000, { 100, 100.0f } },
        { 4001, { 100, 100.0f } },
        { 5000, { 100, 100.0f } },
        { 5001, { 90000, 300.0f } },
    };
    ASSERT_EQ(levels.size(), SampleLevelCount);
    expected.U32(static_cast<std::uint32_t>(levels.size()));
    for (const auto& [key, figures] : levels) {
        // The seeded holder is the text "expert", empty while there is no text table.
        expected.I32(key).I32(figures.first).Value(figures.second).Wide(u"").Wide(u"");
    }
    EXPECT_EQ(Read(TopScorePath()), expected.data);
}

TEST_F(OrvalescaTopScoreTest, AddScoreKeepsTheTenBestInOrder)
{
    struct Case {
        const char* what;
        std::int32_t score;
        std::vector<Entry> expected;
    };
    std::vector<Entry> tenAdded = DefaultTopTen();
    // The new 10 stands after the old one, which goes as the older of the two lowest.
    tenAdded.back() = { 10, u"Ann" };
    std::vector<Entry> topAdded = DefaultTopTen();
    // The new 500000 goes in above the old one, since the newer of two equals is nearer the top.
    // That makes eleven entries, and the lowest, 10, drops out.
    topAdded.insert(topAdded.begin() + 1, { 500000, u"Ann" });
    topAdded.pop_back();
    const std::vector<Case> cases = {
        { "equal to the lowest", 10, tenAdded },
        { "below the lowest", 9, DefaultTopTen() },
        { "equal to the second", 500000, topAdded },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvalescaTopScore table;
        table.AddScore(u"Ann", c.score);
        EXPECT_EQ(FromTheTop(table), c.expected);
    }

    // Equal scores come in order and leave oldest first.
    OrvalescaTopScore table;
    // Three additions to a full table push out 10, 100 and 500, which leaves 1000 as the lowest.
    for (const char16_t* name : { u"a", u"b", u"c" }) {
        table.AddScore(name, 7000000);
    }
    const std::vector<Entry> top = FromTheTop(table);
    EXPECT_EQ(top[0], Entry(7000000, u"c"));
    EXPECT_EQ(top[2], Entry(7000000, u"a"));
    EXPECT_EQ(top[3], Entry(1000000, u"Halvernox Play"));
    EXPECT_EQ(top.back(), Entry(1000, u"Halvernox Play"));
}

TEST_F(OrvalescaTopScoreTest, UpdateLevelRecordOnlyOnStrictImprovement)
{
    OrvalescaTopScore table;
    // The pointer is kept across the updates below, so they must change the record in place. Level
    // 1000 has no figures of its own and starts at 100 points and 100.0 seconds.
    const LevelBest* record = table.FindLevelRecord(1000);
    ASSERT_NE(record, nullptr);

    // Equal to both seeded figures, so neither name changes.
    table.UpdateLevelRecord(1000, u"Ann", 100, 100.0f);
    EXPECT_EQ(record->best_score_name, u"");
    EXPECT_EQ(record->best_time_name, u"");

    // Score and time are judged apart: 99 is below the best score, while 99.5 beats 100.0 and
    // takes the time alone.
    table.UpdateLevelRecord(1000, u"Ann", 99, 99.5f);
    EXPECT_EQ(record->best_score, 100);
    EXPECT_EQ(record->best_time, 99.5f);
    EXPECT_EQ(record->best_time_name, u"Ann");

    // The reverse case: 101 beats 100, but a time equal to the best leaves Ann as its holder.
    table.UpdateLevelRecord(1000, u"Bob", 101, 99.5f);
    EXPECT_EQ(record->best_score_name, u"Bob");
    EXPECT_EQ(record->best_time_name, u"Ann");

    // A level the configuration does not list: its first time always counts.
    EXPECT_EQ(table.FindLevelRecord(9009), nullptr);
    // The missing record is added by the update. Its score starts at 0, which an offered 0 does
    // not beat, so the score gets no holder.
    table.UpdateLevelRecord(9009, u"Cid", 0, 12345.0f);
    record = table.FindLevelRecord(9009);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->best_time, 12345.0f);
    EXPECT_EQ(record->best_time_name, u"Cid");
    EXPECT_EQ(record->best_score, 0);
    EXPECT_EQ(record->best_score_name, u"");
}

TEST_F(OrvalescaTopScoreTest, RecordsTrophyGradeIsTheHighestOfTheTopThree)
{
    OrvalescaTopScore table;
    // From the top: Ann 60, Bob 50, Bob 40, Cid 30. First place gives grade 3, second 2 and third
    // 1, so Bob gets 2 and Cid, in fourth, gets 0.
    table.m_top_ten
        = { { 10, u"Eve" }, { 20, u"Dan" }, { 30, u"Cid" }, { 40, u"Bob" }, { 50, u"Bob" }, { 60, u"Ann" } };
    EXPECT_EQ(table.CheckRecordsTrophy(u"Ann"), 3);
    // Second and third place: the better one counts.
    EXPECT_EQ(table.CheckRecordsTrophy(u"Bob"), 2);
    // Fourth place and beyond, or not listed.
    EXPECT_EQ(table.CheckRecordsTrophy(u"Cid"), 0);
    // Names are compared with regard to case.
    EXPECT_EQ(table.CheckRecordsTrophy(u"ann"), 0);
    // Given out of order on purpose: the container sorts them, and Cid's 30 comes third.
    table.m_top_ten = { { 40, u"Bob" }, { 30, u"Cid" }, { 50, u"Ann" } };
    EXPECT_EQ(table.CheckRecordsTrophy(u"Cid"), 1);
}

TEST_F(OrvalescaTopScoreTest, StoredTableReplacesTheDefaults)
{
    // Load reads one table without the file header, so the bytes start straight at the table's
    // first field.
    Bytes stored;
    stored.Value(std::uint64_t { 5 }).Wide(u"base").Value(1.5f);
    // Twelve entries, not trimmed; equal scores in file order.
    stored.U32(12);
    for (int i = 0; i < 10; ++i) {
        stored.I32(i).Wide(u"x");
    }
    stored.I32(50).Wide(u"first").I32(50).Wide(u"second");
    // A key stored twice keeps its first record.
    stored.U32(2);
    stored.I32(7).I32(70).Value(7.5f).Wide(u"score").Wide(u"time");
    stored.I32(7).I32(1).Value(1.0f).Wide(u"").Wide(u"");

    cMemoryStream stream;
    stream.Write(stored.data.data(), static_cast<std::uint32_t>(stored.data.size()));
    // Writing leaves the position at the end, so the stream has to go back to the start before
    // Load.
    stream.Seek(0, SEEK_FROM_START);
    OrvalescaTopScore table;
    ASSERT_TRUE(table.Load(stream));
    EXPECT_EQ(table.m_reserved64, 5u);
    EXPECT_EQ(table.m_name, u"base");
    EXPECT_EQ(table.m_top_ten.size(), 12u);
    EXPECT_EQ(FromTheTop(table)[0], Entry(50, u"second"));
    EXPECT_EQ(FromTheTop(table)[1], Entry(50, u"first"));
    ASSERT_EQ(table.m_level_records.size(), 1u);
    // Level 0 had a seeded record from the constructor; loading replaces the records and does not
    // merge with them.
    EXPECT_EQ(table.FindLevelRecord(0), nullptr);
    EXPECT_EQ(table.FindLevelRecord(7)->best_score_name, u"score");
    EXPECT_EQ(table.FindLevelRecord(7)->best_time, 7.5f);
}

// A damaged table leaves the defaults in place; through the list, the file is kept aside.
TEST_F(OrvalescaTopScoreTest, DamagedTableIsRefusedAndTheDefaultsStay)
{
    GameProfileCreator creator(m_folder);
    std::string whole;
    {
        GameFramework::TopScoreList list(creator);
        // These figures differ from the defaults, so anything kept from a half-read table would
        // show in the comparisons below.
        CurrentTopScore->AddScore(u"Ann", 2000000);
        CurrentTopScore->UpdateLevelRecord(3000, u"Ann", 1, 1.0f);
        list.Save();
        whole = Read(TopScorePath());
    }
    std::vector<std::pair<std::string, std::string>> corpus;
    // Cuts start right after the 13-byte header, so the header stays whole and just the table is
    // short, from no bytes of it up to one byte missing.
    for (std::size_t cut = 13; cut < whole.size(); ++cut) {
        corpus.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    }
    std::string hugeTopTen = whole;
    // The count of top ten entries follows 16 bytes of table: 8 for the number, 4 for the length
    // of the empty name, 4 for the float. The new bytes, lowest first, claim 268435455 entries.
    hugeTopTen.replace(13 + 16, 4, std::string("\xff\xff\xff\x0f", 4));
    corpus.emplace_back("huge top ten", hugeTopTen);
    std::string hugeName = whole;
    // Another 8 bytes on, past the count and the first entry's score, stands the length of that
    // entry's name.
    hugeName.replace(13 + 16 + 8, 4, std::string("\xff\xff\xff\xff", 4));
    corpus.emplace_back("huge name length", hugeName);

    for (const auto& [what, bytes] : corpus) {
        SCOPED_TRACE(what);
        testsupport::WriteFile(TopScorePath(), bytes);
        // Clears the copy set aside in the previous round, so the last check can only be met by
        // this round's file.
        std::filesystem::remove(TopScorePath() + ".damaged");
        std::unique_ptr<GameFramework::TopScoreList> list;
        const std::string log = CaptureLog([&] { list = std::make_unique<GameFramework::TopScoreList>(creator); });
        EXPECT_TRUE(Contains(log, "topscores.hsf is damaged")) << log;
        ASSERT_NE(CurrentTopScore, nullptr);
        EXPECT_EQ(FromTheTop(*CurrentTopScore), DefaultTopTen());
        EXPECT_EQ(CurrentTopScore->m_level_records.size(), SampleLevelCount);
        EXPECT_EQ(Read(TopScorePath() + ".damaged"), bytes);
    }
}

// A table read with empty lists is written back with empty lists, in 24 bytes: four of them,
// one entry and one record added, make a 155-byte file, which the next start must still read.
TEST_F(OrvalescaTopScoreTest, ShortTablesTheGameWroteAreReadAtTheNextStart)
{
    Bytes stored;
    stored.Text("ZKPMF").U32(116).U32(4);
    const std::uint64_t reserved[] = { 0x25ebafdffff00, 0x2f0000000000, 0x6c001161, 0 };
    // Each table is 8 + 4 + 4 + 4 + 4 = 24 bytes: number, empty name, float and two empty list
    // counts.
    for (const std::uint64_t value : reserved) {
        stored.Value(value).Wide(u"").Value(0.0f).U32(0).U32(0);
    }
    // What follows the last table is not read.
    stored.data.append(128, '\0');
    testsupport::WriteFile(TopScorePath(), stored.data);

    GameProfileCreator creator(m_folder);
    std::string saved;
    {
        GameFramework::TopScoreList list(creator);
        ASSERT_EQ(list.GetEntries().size(), 4u);
        CurrentTopScore->AddScore(u"Ann", 1);
        CurrentTopScore->UpdateLevelRecord(0, u"Ann", 1, 1.0f);
        ASSERT_TRUE(list.Save());
        saved = Read(TopScorePath());
    }
    // 13 for the header, 4 * 24 for the tables, 14 for the entry (score, length, three 2-byte
    // characters) and 32 for the record (key, score, time, two names of 10) make 155. The 128
    // bytes appended above are not written back.
    ASSERT_EQ(saved.size(), 155u);

    std::unique_ptr<GameFramework::TopScoreList> again;
    const std::string log = CaptureLog([&] { again = std::make_unique<GameFramework::TopScoreList>(creator); });
    EXPECT_FALSE(Contains(log, "damaged")) << log;
    EXPECT_FALSE(Exists(TopScorePath() + ".damaged"));
    ASSERT_EQ(again->GetEntries().size(), 4u);
    EXPECT_EQ(again->GetEntries()[0]->m_reserved64, reserved[0]);
    EXPECT_EQ(FromTheTop(*CurrentTopScore), std::vector<Entry>({ { 1, u"Ann" } }));
    ASSERT_NE(CurrentTopScore->FindLevelRecord(0), nullptr);
    EXPECT_EQ(CurrentTopScore->FindLevelRecord(0)->best_time_name, u"Ann");
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(Read(TopScorePath()), saved);
}

TEST_F(OrvalescaTopScoreTest, CurrentTopScoreIsTheTableMadeLast)
{
    auto first = std::make_unique<OrvalescaTopScore>();
    auto second = std::make_unique<OrvalescaTopScore>();
    EXPECT_EQ(CurrentTopScore, second.get());
    // The first table goes without touching the pointer, which is to the second. When the second
    // goes, the pointer becomes null and is not left dangling.
    first.reset();
    EXPECT_EQ(CurrentTopScore, second.get());
    second.reset();
    EXPECT_EQ(CurrentTopScore, nullptr);
}

// The game's own sample stages: one seeded record for every level they list.
TEST_F(OrvalescaTopScoreTest, SampleStagesSeedOneRecordPerLevel)
{
    // Replaces the fixture's resources with the game's own. The configuration made in SetUp is not
    // rebuilt here, yet the new table must list the levels of the new group.
    delete cResourceManager::Instance();
    cResourceManager::CreateInstance()->AddGroup(ORV_DATA_DIR);
    const OrvalescaTopScore table;
    const std::size_t levelsPerStage[] = { 4, 6, 9, 9, 13, 14 };
    std::size_t total = 0;
    for (std::size_t stage = 0; stage < std::size(levelsPerStage); ++stage) {
        for (std::size_t level = 0; level < levelsPerStage[stage]; ++level, ++total) {
            const LevelBest* record = table.FindLevelRecord(static_cast<std::int32_t>(stage * 1000 + level));
            ASSERT_NE(record, nullptr) << stage << " " << level;
            EXPECT_EQ(record->best_score, 100);
            EXPECT_EQ(record->best_time, 100.0f);
        }
    }
    // The loop found 4 + 6 + 9 + 9 + 13 + 14 = 55 records, the last with key 5013; equal sizes
    // mean the table holds no others.
    EXPECT_EQ(table.m_level_records.size(), total);
    EXPECT_EQ(FromTheTop(table), DefaultTopTen());
}
