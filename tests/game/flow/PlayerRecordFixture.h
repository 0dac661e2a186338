/*
 * Sets up the surroundings for tests of player records and clears them away again. SetUp writes
 * the sample XML to a temporary folder, opens it as a resource group and then builds the game
 * configuration from it, an order the configuration depends on. Tests work on files under a second
 * folder, whose paths the helpers put together. TearDown removes the singletons, so the next test
 * starts from its own data.
 */
#pragma once

#include "engine/core/cConfig.h"
#include "engine/resources/cResourceManager.h"
#include "game/flow/GameLogicConfig.h"
#include "game/framework/ProfileManager.h"
#include "tests/game/framework/PlayerFileTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

// The game's records over a resource folder with sample stages and upgrade tables, and a
// player folder of their own. The singletons they read are made fresh for every test.
class PlayerRecordTest : public testing::Test
{
protected:
    // Six stages; the first three levels show the seeded records with and without their
    // figures.
    static constexpr const char* SampleStages = R"(<stages>
  <stage minigame="minigame_0">
    <level name="l00" bestscore="2500" besttime="61.5"/>
    <level name="l01" bestscore="4000"/>
    <level name="l02" besttime="42.25"/>
  </stage>
  <stage><level name="l10"/><level name="l11"/></stage>
  <stage><level name="l20"/><level name="l21"/><level name="l22"/><level name="l23"/></stage>
  <stage><level name="l30"/></stage>
  <stage><level name="l40"/><level name="l41"/></stage>
  <stage><level name="l50"/><level name="l51" bestscore="90000" besttime="300"/></stage>
</stages>)";
    // Both counts are kept by hand and must follow SampleStages: 3 + 2 + 4 + 1 + 2 + 2 = 14
    // levels.
    static constexpr std::size_t SampleStageCount { 6 };
    static constexpr std::size_t SampleLevelCount { 14 };

    void SetUp() override
    {
        m_resources = testsupport::MakeTempDir("records_data");
        testsupport::WriteFile(m_resources + "/game_config/stages.xml", SampleStages);
        testsupport::WriteFile(m_resources + "/game_config/game_factors.xml",
            "<factors><upgrade>"
            "<point upgrade_1=\"1\" upgrade_2=\"2\" upgrade_3=\"3\"/>"
            "<linear upgrade_1=\"10\" upgrade_2=\"20\" upgrade_3=\"30\"/>"
            "<discard upgrade_1=\"100\" upgrade_2=\"200\" upgrade_3=\"300\"/>"
            "<crystals upgrade_1=\"1\" upgrade_2=\"2\" upgrade_3=\"3\"/>"
            "</upgrade></factors>");
        cResourceManager::CreateInstance()->AddGroup(m_resources);
        // The call is made for its effect, building the configuration while the sample files are
        // open; what it logs is captured and dropped.
        playerfiles::CaptureLog([] { GameLogicConfig::Instance(); });
    }

    void TearDown() override
    {
        // Asked first, because not every test makes a profile manager.
        if (GameFramework::ProfileManager::Exists()) {
            delete GameFramework::ProfileManager::Instance();
        }
        delete GameLogicConfig::Instance();
        delete cResourceManager::Instance();
        // cConfig outlives the test, so a profile name set by one test would otherwise reach the
        // next.
        cConfig::Instance()->SetValue("developer_profile_name", "");
    }

    std::string ListPath() const { return m_folder + "/usersdata/profiles.pmf"; }
    std::string TopScorePath() const { return m_folder + "/usersdata/topscores.hsf"; }
    // Takes the bare name, without folder or extension.
    std::string ProfilePath(const std::string& fileName) const
    {
        return m_folder + "/usersdata/profiles/" + fileName + ".prf";
    }

    std::string m_resources;
    // Made with the fixture object, before SetUp runs.
    std::string m_folder { testsupport::MakeTempDir("records_user") };
};
