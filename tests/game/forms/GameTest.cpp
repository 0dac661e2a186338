// The game object's first steps with the build's data: the view, language, fonts and texts,
// the sounds and chip forms it keeps, the layer windows, the player files, the menu state, and its place in the
// registry.

#include "game/flow/Game.h"
#include "engine/core/LocalizationManager.h"
#include "engine/core/cConfig.h"
#include "engine/gui/FontTable.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourceManager.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/board/ParticleManager.h"
#include "game/framework/GameState.h"
#include "game/framework/ProfileManager.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class GameTest : public FormFixture
{
protected:
    void TearDown() override
    {
        if (theGame::Exists())
            delete theGame::Instance();
        // The stage flow made the chip and cell managers; they go while the GUI stands.
        if (ChipManager::Exists())
            delete ChipManager::Instance();
        if (CellManager::Exists())
            delete CellManager::Instance();
        FormFixture::TearDown();
    }
};

TEST_F(GameTest, InitPreparesTheGuiKeepsTheSoundsAndEntersTheMenuState)
{
    StartGui();
    cResourceManager::Instance()->AddGroup(std::string(ORV_BIN_DIR) + "/localization");
    cConfig* config = cConfig::Instance();
    config->SetValue("short_name", "orvalesca2");
    config->Load();
    theGame* game = theGame::CreateInstance();

    EXPECT_EQ(LocalizationManager::Instance()->GetActiveLanguage()->code, "en");
    EXPECT_EQ(GUISystem::Instance()->GetTextTable()->GetText("EXIT_TITLE"), u"Leave Orvalesca?");
    for (unsigned id = 0; id < 24; ++id)
        EXPECT_NE(GUISystem::Instance()->GetFontTable()->GetFont(id), nullptr) << id;

    const auto& sounds = game->GetPreloadedSounds();
    ASSERT_EQ(sounds.size(), 43u);
    EXPECT_TRUE(std::all_of(sounds.begin(), sounds.end(), [](const auto& sound) { return !sound.IsEmpty(); }));
    const auto& forms = game->GetPreloadedForms();
    ASSERT_EQ(forms.size(), 10u);
    EXPECT_TRUE(std::all_of(forms.begin(), forms.end(), [](const auto& form) { return !form.IsEmpty(); }));

    // The layers the board and the panel draw into stand before any board object exists, and
    // the board's effects have their manager.
    for (const char* layer : { "game_logic_window", "chip_window", "game_panel_window", "blow_out_window" })
        EXPECT_NE(GUIWindowManager::Instance()->GetWindow(layer), nullptr) << layer;
    EXPECT_TRUE(ParticleManager::Exists());

    ASSERT_NE(game->GetMenuState(), nullptr);
    EXPECT_EQ(game->GetCurrentState(), game->GetMenuState());
    // The main menu is its form.
    EXPECT_TRUE(game->GetMenuState()->HasWindow());
    game->Update(kDt);

    // The player's lists were read (and so made) under the per-user folder.
    EXPECT_TRUE(GameFramework::ProfileManager::Instance()->Save());
    std::string folder = config->GetUserFolder();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/usersdata/profiles.pmf")) << folder;

    // The game joins the registry after the singletons its Init made, so it goes after them.
    const std::vector<const SingletoneBase*> order = SingletoneBase::GetRegistryOrder();
    const auto at = [&](const SingletoneBase* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    const SingletoneBase* asGame = static_cast<Singletone<theGame>*>(game);
    EXPECT_GT(at(asGame), at(GameFramework::ProfileManager::Instance()));
    EXPECT_GT(at(asGame), at(LocalizationManager::Instance()));
    EXPECT_EQ(at(asGame), static_cast<long>(order.size()) - 1);
}

} // namespace
