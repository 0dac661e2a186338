/*
 * Checks what the rest of the game finds by name once the board's windows and forms are set up:
 * the layer windows in their drawing order, and the models and scenes that the chip forms bring
 * in. The fixture does the setting up, and the tests only read the window manager, the GUI
 * system's model registry and the scene resources. A renamed window, model or scene shows up here
 * as a failed lookup.
 */
#include "game/flow/GameLayers.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"
#include "game/board/ExplosionManager.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameLayersTest = BoardFixture;

// Keeps the order of the children, so one comparison of vectors checks which windows exist and
// where they stand.
std::vector<std::string> NamesOf(const std::vector<GUIWindow*>& windows)
{
    std::vector<std::string> names;
    for (const GUIWindow* window : windows)
        names.push_back(window->GetName());
    return names;
}

TEST_F(GameLayersTest, LayersStandUnderTheirParentsInDrawingOrder)
{
    GUIWindowManager* windows = GUIWindowManager::Instance();
    GUIWindow* logic = windows->GetWindow("game_logic_window");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetParent(), User());
    EXPECT_EQ(NamesOf(logic->GetChildren()),
        (std::vector<std::string> { "background_window", "connection_window", "cell_window", "dust_window",
            "chip_window", "hint_window", "explosion_window", "selector_window", "text_window" }));
    // The board's layers draw before the panel's, which come after them among the user's windows.
    EXPECT_EQ(NamesOf(User()->GetChildren()),
        (std::vector<std::string> { "game_logic_window", "game_panel_window", "game_panel_items_window",
            "particles_window", "blow_out_window" }));
    // The lookup must give back this very window, which fails if another one is registered under
    // the same name.
    for (GUIWindow* child : logic->GetChildren())
        EXPECT_EQ(windows->GetWindow(child->GetName()), child);
}

// Every model the chip layers, the selection marker, the chip pool and the explosions copy from
// the registry, and every scene they load by name.
TEST_F(GameLayersTest, ChipFormsRegisterEveryModelTheBoardLooksUp)
{
    // Fatal, because the lookups below depend on these forms having loaded.
    ASSERT_EQ(m_forms.size(), 10u);
    for (const cResourcePtr<GUIFormResource>& form : m_forms)
        EXPECT_TRUE(form);
    std::vector<std::string> models { "chips\\chips\\i_chip", "chips\\chips\\i_key_single", "chips\\chips\\i_ice",
        "chips\\chips\\i_tough", "chips\\chips\\i_select", "chips\\chips_2\\w_highlight_2",
        "chips\\chips_2\\w_chip_selected_sfx_01", "chips\\chips_2\\w_chip_crystal_sfx_01" };
    // Runs up to kKindCount, so a kind added there is checked without a change here.
    for (int kind = 0; kind < ExplosionManager::kKindCount; ++kind)
        models.push_back(ExplosionModelName(kind));
    for (const std::string& name : models) {
        const RenderObject* model = GUISystem::Instance()->FindModel(name);
        // Stops at a missing model, since the next line dereferences it.
        ASSERT_NE(model, nullptr) << name;
        EXPECT_GT(model->GetPrimitiveCount(), 0u) << name;
    }
    EXPECT_EQ(GUISystem::Instance()->FindModel("chips\\chips\\i_select")->m_animation.m_ranges.count("shake"), 1u);

    std::vector<std::string> scenes { "chips\\chips_2", "chips\\crystals_glow" };
    // Three prefixes with sets 1 to 3 add nine names, from chip_explosive_1 to chip_discard_3, to
    // the two above.
    for (const char* kind : { "chips\\chip_explosive_", "chips\\chip_linear_", "chips\\chip_discard_" }) {
        for (int set = 1; set <= 3; ++set)
            scenes.push_back(kind + std::to_string(set));
    }
    for (const std::string& name : scenes) {
        const cResourcePtr<SceneResource> scene(name);
        ASSERT_TRUE(scene) << name;
        EXPECT_FALSE(scene->GetPrototypes().empty()) << name;
    }
    // One crystal per key colour.
    const cResourcePtr<SceneResource> crystals("chips\\crystals_glow");
    for (int colour = 1; colour <= 5; ++colour) {
        // The underscores on both sides keep colour 1 from matching a name that holds "_10_" or
        // "_12_".
        const std::string filter = "_" + std::to_string(colour) + "_";
        int found = 0;
        for (const RenderObject* model : crystals->GetPrototypes())
            found += model->GetMesh()->GetName().find(filter) != std::string::npos ? 1 : 0;
        // None would leave a colour without its crystal, and two would make the choice by filter
        // ambiguous.
        EXPECT_EQ(found, 1) << filter;
    }
}

} // namespace
