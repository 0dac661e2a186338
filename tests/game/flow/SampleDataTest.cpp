/*
 * Loads the game's sample data, from the configuration down to the level files it names, and fails
 * if something is missing, empty or reported in the log. The same checks run over the data folder
 * and over a pack made from it, so both ways of storing the data must give a playable game.
 * OpenGroup() has to run first, because it sets up the global resource manager that the loads go
 * through. The fixture deletes that manager after each test.
 */
#include "engine/gui/GUIFormResource.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceGroup.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePtr.h"
#include "game/board/LevelResource.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Starts over with a new manager, so a resource loaded from the previous group can't satisfy a
// later load.
void OpenGroup(const std::string& path)
{
    if (cResourceManager::Exists()) {
        delete cResourceManager::Instance();
    }
    cResourceManager* manager = cResourceManager::CreateInstance();
    manager->RegisterType("blf", &LevelResource::Create);
    manager->RegisterExtension("blf", "blf");
    // A level may name the form its paths are drawn with, and the form its models.
    RegisterTextureResourceType(manager);
    RegisterShaderResourceType(manager);
    RegisterModelResourceType(manager);
    RegisterFormResourceType(manager);
    manager->AddGroup(path);
}

// The whole configuration and every level file it names, as the game reads them at the start
// of each level: nothing may be missing, short or refused.
void ExpectPlayableSampleData()
{
    std::unique_ptr<GameLogicConfig> config;
    // The empty log is part of the result: a message about the data fails the test even if loading
    // carries on.
    EXPECT_EQ(CaptureLog([&] { config.reset(GameLogicConfig::CreateInstance()); }), "");

    // Zero speeds or times would freeze chips, effects or the sand.
    for (const float factor : { config->m_chip_speed, config->m_chip_acceleration, config->m_chip_swap_time,
             config->m_key_glow_time, config->m_hint_time, config->m_chain_reaction_time, config->m_cross_emitter_speed,
             config->m_coin_speed, config->m_mana_speed, config->m_lightning_height, config->m_lightning_time,
             config->m_key_speed, config->m_key_max, config->m_level_position.x, config->m_level_position.y }) {
        EXPECT_GT(factor, 0.0f);
    }
    EXPECT_GT(config->m_column_count, 0);
    // There must be one factor for each upgrade level, and the last has to be above 1, since
    // multiplying by 1 changes nothing.
    EXPECT_EQ(config->m_time_factors.size(), GameLogicConfig::kUpgradeLevels);
    EXPECT_EQ(config->m_mana_factors.size(), GameLogicConfig::kUpgradeLevels);
    EXPECT_GT(config->m_time_factors.back(), 1.0f);
    EXPECT_GE(config->GetUpgradeTables().size(), GameLogicConfig::kMinUpgradeTables);
    EXPECT_EQ(config->GetKeyColors().size(), GameLogicConfig::kColorCount);
    EXPECT_EQ(config->m_chip_colors.size(), GameLogicConfig::kColorCount);

    const std::size_t expectedLevels[] = { 4, 6, 9, 9, 13, 14 };
    // Stops on a wrong count, because the loop uses the stage number as an index into the six
    // expected sizes.
    ASSERT_EQ(config->m_stages.size(), 6u);
    std::size_t total = 0;
    std::set<std::string> files;
    for (std::size_t s = 0; s < config->m_stages.size(); ++s) {
        const StageRecord& stage = config->m_stages[s];
        EXPECT_EQ(stage.levels.size(), expectedLevels[s]) << "stage " << s;
        EXPECT_FALSE(stage.startComics.empty());
        for (const LevelRecord& level : stage.levels) {
            ++total;
            EXPECT_GT(level.time, 0.0f) << level.textId;
            EXPECT_GT(level.mana, 0.0f) << level.textId;
            EXPECT_FALSE(level.textId.empty());
            // A level may go without a dialogue, but one that it names must exist.
            if (!level.dialogId.empty()) {
                EXPECT_EQ(config->m_dialogues.count(level.dialogId), 1u) << level.dialogId;
            }
            // A set, so a file shared by several levels is loaded once below.
            files.insert(level.fileName);
        }
    }
    // 4 + 6 + 9 + 9 + 13 + 14 = 55.
    EXPECT_EQ(total, 55u);

    // The stage flow plays these by name; one that is missing closes the dialogue screen at
    // once and the story skips it.
    std::vector<std::string> played = { "dialog_shop", "dialog_66" };
    for (const StageRecord& stage : config->m_stages) {
        if (!stage.minigame.empty()) {
            played.push_back("dialog_b_" + stage.minigame);
            played.push_back("dialog_" + stage.minigame);
        }
    }
    // Two fixed names and two for each minigame make 2 + 2 * 5 = 12, so five of the six stages
    // have a minigame.
    EXPECT_EQ(played.size(), 2u + 2u * 5u) << "every minigame is a stage's";
    for (const std::string& name : played) {
        EXPECT_EQ(config->m_dialogues.count(name), 1u) << name;
    }
    for (const auto& [name, dialogue] : config->m_dialogues) {
        EXPECT_FALSE(dialogue.lines.empty()) << name;
        for (const std::string& speaker : dialogue.speakers) {
            EXPECT_FALSE(speaker.empty()) << name;
        }
    }

    for (const std::string& file : files) {
        cResourcePtr<LevelResource> level;
        EXPECT_EQ(CaptureLog([&] { level.Load("levels\\" + file); }), "") << file;
        // Leaves this function before an empty pointer could be used; the remaining files then go
        // unchecked.
        ASSERT_TRUE(level) << file;
        const LevelData& data = level->GetData();
        EXPECT_FALSE(data.cells.empty()) << file;
        EXPECT_FALSE(data.links.empty()) << file;
        EXPECT_TRUE(std::any_of(data.cells.begin(), data.cells.end(), [](const CellRecord& c) { return c.key != 0; }))
            << file << " has no key";
        for (const CellIndexList& line : data.moveLines) {
            EXPECT_EQ(data.cells[static_cast<std::size_t>(line.front())].kind, kCellNotPlayable) << file;
        }
    }
}

// The manager is removed even when an ASSERT ends a test early, so a later test doesn't inherit
// its groups.
class SampleDataTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (cResourceManager::Exists()) {
            delete cResourceManager::Instance();
        }
    }
};

} // namespace

TEST_F(SampleDataTest, EveryStageLevelLoadsFromTheDataFolder)
{
    OpenGroup(ORV_DATA_DIR);
    ExpectPlayableSampleData();
}

TEST_F(SampleDataTest, EveryStageLevelLoadsFromTheDataPack)
{
    OpenGroup(ORV_DATA_DIR);
    const std::string pack = testsupport::MakeTempDir("sample_pack") + "/data";
    // Writing the pack goes through a live manager, which is why the folder is opened first.
    ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(ORV_DATA_DIR, pack, ARCHIVE_DEFAULT_METHOD));
    OpenGroup(pack);
    // Makes sure the path was opened as a pack, since the loading checks alone would pass for a
    // plain folder as well.
    ASSERT_TRUE(cResourceManager::Instance()->FindGroup(pack)->IsPack());
    ExpectPlayableSampleData();
}
