/*
 * Builds the stack of plain windows from a table of names and loads the list of chip forms. The
 * table is walked once from top to bottom, and each window is registered under its name before the
 * next row looks its parent up.
 */
#include "game/flow/GameLayers.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"

namespace {

struct Layer {
    const char* name;
    const char* parent;
};

// Siblings draw in the order they were made: first made, drawn first.
const Layer kLayers[] {
    { "game_logic_window", "user" },
    { "background_window", "game_logic_window" },
    { "connection_window", "game_logic_window" },
    { "cell_window", "game_logic_window" },
    { "dust_window", "game_logic_window" },
    { "chip_window", "game_logic_window" },
    { "hint_window", "game_logic_window" },
    { "explosion_window", "game_logic_window" },
    { "selector_window", "game_logic_window" },
    { "text_window", "game_logic_window" },
    { "game_panel_window", "user" },
    { "game_panel_items_window", "user" },
    { "particles_window", "user" },
    { "blow_out_window", "user" },
};

} // namespace

void CreateLayerWindows()
{
    GUIWindowManager* windows = GUIWindowManager::Instance();
    // A parent has to stand above its children in the table: "game_logic_window" is made and
    // registered by the first row, and the next nine rows find it by that name. Moved further
    // down, it would not be there for the rows above it.
    for (const Layer& layer : kLayers) {
        auto* window = new GUIWindow(layer.name, windows->GetWindow(layer.parent));
        windows->AddWindow(layer.name, window);
    }
}

std::vector<cResourcePtr<GUIFormResource>> PreloadChipForms()
{
    static const char* const kForms[] {
        "chips\\chips",
        "chips\\chips_discard",
        "chips\\chips_ice_explosive",
        "chips\\chips_key_double_explosive",
        "chips\\chips_keys_glow",
        "chips\\chips_simple_explosive",
        "chips\\chips_tough_explosive",
        "chips\\chips_keys_flare",
        "chips\\chip_linear",
        "chips\\chips_2",
    };
    std::vector<cResourcePtr<GUIFormResource>> forms;
    for (const char* name : kForms)
        forms.emplace_back(name);
    return forms;
}
