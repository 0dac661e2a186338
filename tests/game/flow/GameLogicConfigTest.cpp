/*
 * Builds the game's configuration from small XML files and compares the records and tables that
 * come out. A test writes its files into a fresh folder, then calls Build, which puts a resource
 * manager over that folder and creates the configuration while its log is captured. Files left out
 * stand for missing resources, which must yield defaults and a log line, not a failure. Because
 * reading happens inside Build, files have to be written before it.
 */
#include "game/flow/GameLogicConfig.h"

#include "engine/resources/cResourceManager.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A resource manager over a folder of hand-made configuration files; each test writes the
// files it needs and builds the configuration from them.
class GameLogicConfigTest : public testing::Test
{
protected:
    void SetUp() override { m_root = testsupport::MakeTempDir("config"); }

    void TearDown() override
    {
        // The configuration goes before the resource manager it was built from. The manager is
        // looked for first because a test that stops before Build has none.
        m_config.reset();
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
    }

    void Write(const std::string& name, const std::string& xml)
    {
        // A name such as "game_config/stages" becomes game_config/stages.xml under the root, which
        // the configuration asks for as game_config\stages.
        testsupport::WriteFile(m_root + "/" + name + ".xml", xml);
    }

    const GameLogicConfig& Build()
    {
        // The folder must be known to the manager before the configuration is created, as creating
        // it is what reads the files. The log covers that creation alone.
        cResourceManager::CreateInstance()->AddGroup(m_root);
        m_log = CaptureLog([&] { m_config.reset(GameLogicConfig::CreateInstance()); });
        return *m_config;
    }

    std::string m_root;
    std::string m_log;
    std::unique_ptr<GameLogicConfig> m_config;
};

} // namespace

TEST_F(GameLogicConfigTest, MissingResourcesGiveTheDefaultsAndNeutralTables)
{
    // Nothing was written, so all four resources are missing at once.
    const GameLogicConfig& config = Build();
    EXPECT_FLOAT_EQ(config.m_chip_speed, 0.0f);
    EXPECT_FLOAT_EQ(config.m_hint_time, 0.0f);
    // Some factors fall back to 0, while the ones from here on have a default of their own.
    EXPECT_EQ(config.m_column_count, 128);
    EXPECT_FLOAT_EQ(config.m_max_diff, 0.25f);
    EXPECT_FLOAT_EQ(config.m_leak_speed, 0.04f);
    EXPECT_FLOAT_EQ(config.m_mass_speed, 5.0f);
    EXPECT_FLOAT_EQ(config.m_column_speed, 5.0f);
    EXPECT_FLOAT_EQ(config.m_sand_size.x, 700.0f);
    EXPECT_FLOAT_EQ(config.m_sand_size.y, 30.0f);
    EXPECT_FLOAT_EQ(config.m_mass, 0.03f);
    EXPECT_FLOAT_EQ(config.m_dust_speed, 300.0f);
    EXPECT_FLOAT_EQ(config.m_dust_acceleration, 1000.0f);
    EXPECT_TRUE(config.m_stages.empty());
    EXPECT_TRUE(config.m_dialogues.empty());

    // Every table the game indexes is there, in neutral values, and the gaps are logged.
    EXPECT_EQ(config.m_time_factors, std::vector<float>(5, 0.0f));
    EXPECT_EQ(config.m_mana_factors, std::vector<float>(5, 0.0f));
    ASSERT_EQ(config.GetUpgradeTables().size(), 4u);
    EXPECT_EQ(config.GetUpgradeTables()[3], std::vector<float>(5, 0.0f));
    ASSERT_EQ(config.GetKeyColors().size(), 12u);
    // A filled-in key colour has a red of 1, unlike a colour listed without numbers, which reads
    // 0.
    EXPECT_FLOAT_EQ(config.GetKeyColors()[11].r, 1.0f);
    EXPECT_EQ(config.m_chip_colors.size(), 12u);
    EXPECT_TRUE(Contains(m_log, "Resource:game_config\\game_factors not found")) << m_log;
    EXPECT_TRUE(Contains(m_log, "Resource:game_config\\stages not found")) << m_log;
    // Tables that are too short are reported with the count found and the count needed, apart from
    // the message for the missing resource.
    EXPECT_TRUE(Contains(m_log, "\"game_data\\colors\": 0 key colours where 12 are needed")) << m_log;
    EXPECT_TRUE(Contains(m_log, "\"game_config\\game_factors\": 0 upgrade tables where 4 are needed")) << m_log;
}

TEST_F(GameLogicConfigTest, FactorsAreReadFromTheirElementsWhateverTheRootIsCalled)
{
    // The upgrade element mixes the cases that matter: a repeated name, elements with some levels
    // left out, and one with no attributes at all.
    Write("game_config/game_factors",
        "<anything>"
        "<game_logic_factors hint_time=\"7.5\" chain_reaction_time=\"0.4\" level_position=\"512 380\"/>"
        "<game_panel_factors coin_speed=\"600\" mana_speed=\"650\"/>"
        "<chip_factors chip_speed=\"300\" chip_acceleration=\"900\" chip_swap_time=\"0.25\""
        " cross_emiter_speed=\"800\" key_glow_time=\"1.5\"/>"
        "<connection_factors lightning_height=\"24\" lightning_time=\"0.3\"/>"
        "<key_factors y_spread_min=\"40\" y_spread_max=\"120\" y_max=\"300\" speed=\"500\"/>"
        "<sand_factors column_count=\"96\" size=\"640\"/>"
        "<upgrade>"
        "<time upgrade_1=\"1.25\" upgrade_2=\"1.5\" upgrade_3=\"2\"/>"
        "<bomb upgrade_1=\"1\" upgrade_2=\"2\" upgrade_3=\"3\"/>"
        "<mana upgrade_2=\"1.5\"/>"
        "<cross upgrade_3=\"9\"/>"
        "<time upgrade_1=\"4\"/>"
        "<discard/><crystals upgrade_1=\"1\" upgrade_2=\"2\" upgrade_3=\"3\"/>"
        "</upgrade>"
        "</anything>");
    const GameLogicConfig& config = Build();
    EXPECT_FLOAT_EQ(config.m_hint_time, 7.5f);
    EXPECT_FLOAT_EQ(config.m_chain_reaction_time, 0.4f);
    EXPECT_FLOAT_EQ(config.m_level_position.x, 512.0f);
    EXPECT_FLOAT_EQ(config.m_level_position.y, 380.0f);
    EXPECT_FLOAT_EQ(config.m_coin_speed, 600.0f);
    EXPECT_FLOAT_EQ(config.m_mana_speed, 650.0f);
    EXPECT_FLOAT_EQ(config.m_chip_speed, 300.0f);
    EXPECT_FLOAT_EQ(config.m_chip_acceleration, 900.0f);
    EXPECT_FLOAT_EQ(config.m_chip_swap_time, 0.25f);
    EXPECT_FLOAT_EQ(config.m_cross_emitter_speed, 800.0f);
    EXPECT_FLOAT_EQ(config.m_key_glow_time, 1.5f);
    EXPECT_FLOAT_EQ(config.m_lightning_height, 24.0f);
    EXPECT_FLOAT_EQ(config.m_lightning_time, 0.3f);
    EXPECT_FLOAT_EQ(config.m_key_spread_min, 40.0f);
    EXPECT_FLOAT_EQ(config.m_key_spread_max, 120.0f);
    EXPECT_FLOAT_EQ(config.m_key_max, 300.0f);
    EXPECT_FLOAT_EQ(config.m_key_speed, 500.0f);
    EXPECT_EQ(config.m_column_count, 96);
    // A size with one number keeps the default's height; an absent factor its default.
    EXPECT_FLOAT_EQ(config.m_sand_size.x, 640.0f);
    EXPECT_FLOAT_EQ(config.m_sand_size.y, 30.0f);
    EXPECT_FLOAT_EQ(config.m_leak_speed, 0.04f);

    // A second "time" element adds its levels after the first; "mana" with only upgrade_2.
    EXPECT_EQ(config.m_time_factors, (std::vector<float> { 0, 0, 1.25f, 1.5f, 2, 0, 0, 4, 0, 0 }));
    EXPECT_EQ(config.m_mana_factors, (std::vector<float> { 0, 0, 0, 1.5f, 0 }));
    // The other elements in document order, their names forgotten.
    const std::vector<std::vector<float>> tables = config.GetUpgradeTables();
    // Seven elements less two for time and one for mana leave bomb, cross, discard and crystals,
    // as tables 0 to 3.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0], (std::vector<float> { 0, 0, 1, 2, 3 }));
    EXPECT_EQ(tables[1], (std::vector<float> { 0, 0, 0, 0, 9 }));
    // An element without attributes still holds its place. Were it skipped, the crystals would
    // move from table 3 to table 2.
    EXPECT_EQ(tables[2], (std::vector<float> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(tables[3], (std::vector<float> { 0, 0, 1, 2, 3 }));
    // All four tables are present, so no shortage may be reported.
    EXPECT_FALSE(Contains(m_log, "upgrade")) << m_log;
}

TEST_F(GameLogicConfigTest, StagesKeepDocumentOrderAndEveryRepeatedAttribute)
{
    // Repeated attributes are not well-formed XML and a strict parser would reject them, so this
    // text also pins the reader's tolerance. The repeats are set apart by other attributes to show
    // that they need not be adjacent.
    Write("game_config/stages",
        "<stages>"
        "<stage start=\"comics_1a\" stop=\"comics_1z\" start=\"comics_1b\" minigame=\"minigame_2\" start=\"comics_1c\">"
        "<level back=\"back_1\" name=\"level_03\" text_id=\"l11\" dialog=\"intro\" time=\"180.5\" mana=\"40\""
        " coins_0=\"1\" coins_1=\"2\" coins_2=\"3\" coins_3=\"4\" enable_goods=\"g1\" keys_count=\"3\" keys=\"5\""
        " ice=\"6\" tough=\"7\" stone=\"8\" music=\"theme_1\" enable_goods=\"g2\" unknown=\"x\" enable_goods=\"g3\"/>"
        "<anything name=\"level_01\"/>"
        "</stage>"
        "<other/>"
        "</stages>");
    const GameLogicConfig& config = Build();
    // The element named "other" counts too: children of the root are stages by position, whatever
    // their name. The same holds for the level named "anything" below.
    ASSERT_EQ(config.m_stages.size(), 2u);
    const StageRecord& first = config.m_stages[0];
    // Three start attributes give three entries, in the order in which they were written.
    EXPECT_EQ(first.startComics, (std::vector<std::string> { "comics_1a", "comics_1b", "comics_1c" }));
    EXPECT_EQ(first.stopComics, (std::vector<std::string> { "comics_1z" }));
    EXPECT_EQ(first.minigame, "minigame_2");
    ASSERT_EQ(first.levels.size(), 2u);

    const LevelRecord& level = first.levels[0];
    EXPECT_EQ(level.background, "back_1");
    EXPECT_EQ(level.fileName, "level_03");
    EXPECT_EQ(level.textId, "l11");
    EXPECT_EQ(level.dialogId, "intro");
    EXPECT_FLOAT_EQ(level.time, 180.5f);
    EXPECT_FLOAT_EQ(level.mana, 40.0f);
    EXPECT_EQ(level.coins, (std::array<int, 4> { 1, 2, 3, 4 }));
    // The unknown attribute between the second and third grant is passed over without ending the
    // list.
    EXPECT_EQ(level.goodsGrants, (std::vector<std::string> { "g1", "g2", "g3" }));
    EXPECT_EQ(level.keysCount, 3);
    EXPECT_EQ(level.keys, 5);
    EXPECT_EQ(level.ice, 6);
    EXPECT_EQ(level.tough, 7);
    EXPECT_EQ(level.stone, 8);
    EXPECT_EQ(level.music, "theme_1");

    // A level without its attributes reads 0 and empty; so does a stage without them.
    const LevelRecord& bare = first.levels[1];
    EXPECT_EQ(bare.fileName, "level_01");
    EXPECT_FLOAT_EQ(bare.time, 0.0f);
    EXPECT_TRUE(bare.goodsGrants.empty());
    // The empty initializer means four zeros.
    EXPECT_EQ(bare.coins, (std::array<int, 4> {}));
    EXPECT_TRUE(config.m_stages[1].levels.empty());
    EXPECT_EQ(config.m_stages[1].minigame, "");
    EXPECT_TRUE(config.m_stages[1].startComics.empty());
}

TEST_F(GameLogicConfigTest, ColorsAreScaledFromBytesInDocumentOrder)
{
    // The four entries cover a pure colour, a value between the ends, an entry without a colour
    // and one with two numbers.
    Write("game_data/colors",
        "<colors>"
        "<key_colors><c color=\"255 0 0\"/><c color=\"0 51 255\"/><c/><c color=\"10 20\"/></key_colors>"
        "<chip_colors><c color=\"255 255 255\"/></chip_colors>"
        "</colors>");
    const GameLogicConfig& config = Build();
    const std::vector<Color> keys = config.GetKeyColors();
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_FLOAT_EQ(keys[0].r, 1.0f);
    EXPECT_FLOAT_EQ(keys[0].g, 0.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(keys[1].g, 0.2f);
    EXPECT_FLOAT_EQ(keys[1].b, 1.0f);
    // The file gives no alpha, so it comes out opaque.
    EXPECT_FLOAT_EQ(keys[1].a, 1.0f);
    // No colour, and a colour with two numbers: the missing components are 0.
    EXPECT_FLOAT_EQ(keys[2].r + keys[2].g + keys[2].b, 0.0f);
    EXPECT_FLOAT_EQ(keys[3].g, 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(keys[3].b, 0.0f);
    // The log counts the entries of the file, including the one without a colour, while the list
    // itself is still filled up to 12.
    EXPECT_TRUE(Contains(m_log, "4 key colours where 12 are needed")) << m_log;
    EXPECT_TRUE(Contains(m_log, "1 chip colours where 12 are needed")) << m_log;
}

TEST_F(GameLogicConfigTest, DialoguesCollectLinesAndDistinctSpeakersInOrder)
{
    // The name "intro" appears twice, and a line may lack its hero, its text or both.
    Write("game_config/dialogs",
        "<dialogs>"
        "<dialog name=\"intro\"><line hero=\"mira\" text=\"t1\"/><line hero=\"owl\" text=\"t2\"/>"
        "<line hero=\"mira\" text=\"t3\"/><line hero=\"owl\"/></dialog>"
        "<dialog name=\"other\"><line/></dialog>"
        "<dialog name=\"intro\"><line hero=\"sage\" text=\"t4\"/></dialog>"
        "</dialogs>");
    const GameLogicConfig& config = Build();
    // Three dialog elements make two records, because the second "intro" is added to the first.
    ASSERT_EQ(config.m_dialogues.size(), 2u);
    const DialogueRecord& intro = config.m_dialogues.at("intro");
    // A speaker is listed once, at the first line spoken: mira and owl return in the first part
    // without being added again.
    EXPECT_EQ(intro.speakers, (std::vector<std::string> { "mira", "owl", "sage" }));
    ASSERT_EQ(intro.lines.size(), 5u);
    EXPECT_EQ(intro.lines[1].first, "owl");
    // The first part has four lines, so index 4 is the line from the second one.
    EXPECT_EQ(intro.lines[4].first, "sage");
    const DialogueRecord& other = config.m_dialogues.at("other");
    // A line without a hero still counts, with the empty string as its speaker.
    EXPECT_EQ(other.speakers, (std::vector<std::string> { "" }));
    EXPECT_EQ(other.lines.size(), 1u);
}
