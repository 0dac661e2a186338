// The game's texts come from the GUI system's text table: level titles and the seeded holder
// of the level records, set up as the game's initialisation does it.

#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUITextResource.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderManager.h"
#include "engine/resources/cResourceManager.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/OrvalescaTopScore.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first text_id is in capitals while the table's entry is l11_title: a title is looked up by
// the id with "_title" added, and the difference in case must not matter. The second id has no
// entry in kTexts, so that title stays empty.
const char* const kStages = R"(<stages>
  <stage><level name="level_01" text_id="L11" bestscore="700"/><level name="level_02" text_id="l12"/></stage>
</stages>)";

const char* const kTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="test" type="text">
    <section name="levels"><text id="l11_title" text="Первый уровень"/></section>
    <section name="common"><text id="expert" text="Мастер"/></section>
  </resource>
</resources>
)";

class LocalizedTextsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<rendertest::DisplayScope>(
            rendertest::StandardDisplay(), rendertest::DisplayScope::WindowedSettings(64, 48));
        RenderManager::CreateInstance();
        m_folder = testsupport::MakeTempDir("localized_texts");
        testsupport::WriteFile(m_folder + "/game_config/stages.xml", kStages);
        testsupport::WriteFile(m_folder + "/texts.resource", kTexts);
        // The GUI system registers "text" before the groups are opened, as the program does.
        GUISystem::CreateInstance()->Init();
        // The first group brings the stages and the "test" texts, the second the resources named
        // "en" and "ru" that SetLanguage asks for later.
        cResourceManager::Instance()->AddGroup(m_folder);
        cResourceManager::Instance()->AddGroup(std::string(ORV_DATA_DIR) + "/../localization");
    }

    // Takes the singletons down before the display scope, in reverse of SetUp. The guarded ones
    // need not exist in a given test. GUISystem must be gone at the end, because LocalizedTextTest
    // below asserts that none exists when it runs in the same process.
    void TearDown() override
    {
        if (GameLogicConfig::Exists()) {
            delete GameLogicConfig::Instance();
        }
        delete GUISystem::Instance();
        delete GUIWindowManager::Instance();
        if (GUIFactory::Exists()) {
            delete GUIFactory::Instance();
        }
        delete cResourceManager::Instance();
        delete RenderManager::Instance();
        m_scope.reset();
    }

    // ASSERT_FALSE returns from the function it stands in, so this helper has to return void. A
    // missing resource leaves the text table with the one it had.
    static void SetLanguage(const std::string& name)
    {
        cResourcePtr<GUITextResource> texts(name);
        ASSERT_FALSE(texts.IsEmpty()) << name;
        GUISystem::Instance()->GetTextTable()->SetResource(texts);
    }

    // Makes the configuration anew on each call, since the titles are filled from the text table
    // while it is built and would otherwise stay those of the earlier resource. The returned
    // reference holds until the next call, which deletes the object.
    static const GameLogicConfig& Config()
    {
        if (GameLogicConfig::Exists()) {
            delete GameLogicConfig::Instance();
        }
        const GameLogicConfig* config = nullptr;
        // CaptureLog returns the log text, so the new object comes out through the captured
        // pointer.
        CaptureLog([&] { config = GameLogicConfig::CreateInstance(); });
        return *config;
    }

    std::unique_ptr<rendertest::DisplayScope> m_scope;
    std::string m_folder;
};

TEST_F(LocalizedTextsTest, LevelTitlesAndTheSeededHolderComeFromTheTextTable)
{
    // No text resource yet: every text is empty.
    EXPECT_EQ(Config().m_stages.at(0).levels.at(0).title, u"");
    EXPECT_EQ(OrvalescaTopScore().m_level_records.at(0).best_score_name, u"");

    SetLanguage("test");
    const GameLogicConfig& config = Config();
    EXPECT_EQ(config.m_stages.at(0).levels.at(0).title, u"Первый уровень");
    EXPECT_EQ(config.m_stages.at(0).levels.at(1).title, u"") << "a level without its text";
    const OrvalescaTopScore table;
    const LevelBest& seeded = table.m_level_records.at(0);
    // level_01 has a best score but no best time, and still both holder names are seeded.
    EXPECT_EQ(seeded.best_score_name, u"Мастер");
    EXPECT_EQ(seeded.best_time_name, u"Мастер");
    EXPECT_EQ(seeded.best_score, 700);

    // The languages the build writes both name the holder.
    for (const char* language : { "en", "ru" }) {
        SetLanguage(language);
        EXPECT_FALSE(OrvalescaTopScore().m_level_records.at(1).best_score_name.empty()) << language;
    }
}

TEST(LocalizedTextTest, EmptyWithoutAGuiSystem)
{
    ASSERT_FALSE(GUISystem::Exists());
    EXPECT_EQ(LocalizedText("expert"), u"");
    EXPECT_FALSE(GUISystem::Exists()) << "the lookup makes no GUI system";
}

} // namespace
