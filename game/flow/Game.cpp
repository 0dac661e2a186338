/*
 * Builds the game's long-lived parts and switches between its two states, the menu and the stage
 * flow. Init loads the held sounds and forms, creates the layer windows and both states, links the
 * main menu to them and enters the menu. From there the menu's events drive control: OnNewGame
 * starts the fade, and OnStartGame makes the stage flow current. Both states stay alive until the
 * destructor, so switching only changes which one is current.
 */
#include "game/flow/Game.h"

#include "engine/core/DirectoryListing.h"
#include "engine/resources/cResourceManager.h"
#include "game/board/ParticleManager.h"
#include "game/flow/GameLayers.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameProfileCreator.h"
#include "game/framework/GameFormState.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/MainMenu.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kPreloadedSounds[] = {
    "audio\\music\\game_theme_1",
    "audio\\music\\game_theme_2",
    "audio\\music\\game_theme_3",
    "audio\\music\\menu",
    "audio\\music\\comics",
    "audio\\music\\shop",
    "audio\\game\\chip_ice_destroy",
    "audio\\game\\chip_score",
    "audio\\game\\chip_score_key",
    "audio\\game\\chip_select",
    "audio\\game\\chip_swap",
    "audio\\game\\chip_tough_destroy",
    "audio\\game\\chip_unswap",
    "audio\\game\\coin_finish",
    "audio\\game\\coin_start",
    "audio\\game\\combo",
    "audio\\game\\combo_1",
    "audio\\game\\combo_2",
    "audio\\game\\combo_3",
    "audio\\game\\combo_4",
    "audio\\game\\combo_5",
    "audio\\game\\combo_6",
    "audio\\game\\combo_7",
    "audio\\game\\combo_8",
    "audio\\game\\crystal_finish",
    "audio\\game\\crystal_start",
    "audio\\game\\level_complete",
    "audio\\game\\level_lose",
    "audio\\game\\level_start",
    "audio\\game\\mana",
    "audio\\game\\no_more_moves",
    "audio\\game\\powerup_discard",
    "audio\\game\\powerup_linear",
    "audio\\game\\powerup_simple",
    "audio\\game\\time_ending",
    "audio\\game\\totem_destroy",
    "audio\\game\\totem_discard",
    "audio\\game\\totem_explosion",
    "audio\\game\\totem_ready_0",
    "audio\\game\\totem_ready_1",
    "audio\\game\\totem_ready_2",
    "audio\\game\\totem_reshuffle",
    "audio\\game\\totem_swap",
};
// The count has to be changed together with the list, or the build stops here.
static_assert(std::size(kPreloadedSounds) == 43);

} // namespace

Game::Game()
{
    // A virtual call from a constructor reaches Game's own Init, so an override in a derived class
    // would not run here.
    Init();
}

Game::~Game()
{
    // The stage flow was built with a raw pointer to the menu state, so it is released first.
    m_stage_flow = cSharedPtr<GameFramework::GameState>();
    m_menu_state = cSharedPtr<GameFramework::GameState>();
    m_preloaded_forms.clear();
    m_preloaded_sounds.clear();
}

void Game::Init()
{
    GameBase::Init();
    for (const char* name : kPreloadedSounds)
        m_preloaded_sounds.emplace_back(name);
    m_preloaded_forms = PreloadChipForms();
    GameFramework::ProfileManager::Instance()->SetCreator(std::make_unique<GameProfileCreator>(m_user_folder));
    CreateLayerWindows();
    // The result is not needed; the call makes sure the manager exists, since other code tests
    // Exists and goes without effects when it does not.
    ParticleManager::Instance();
    GameFramework::GameStateOwner owner;
    owner.game = this;
    m_menu_state = cSharedPtr<GameFramework::GameState>(new GameFramework::GameFormState(owner, nullptr));
    // The menu state must exist by now, because GameLogic takes its pointer.
    m_stage_flow = cSharedPtr<GameFramework::GameState>(new GameLogic(owner, m_menu_state.Get()));
    if (!m_menu_state->HasWindow()) {
        m_main_menu = new MainMenu(m_menu_state.Get());
        // The cast holds because the stage flow was created as a GameLogic just above; another
        // type there would need a change here too.
        m_main_menu->SetLogic(static_cast<GameLogic*>(m_stage_flow.Get()));
        m_main_menu->SetEvent("on_new_game", MakeDelegate(this, &Game::OnNewGame));
        m_main_menu->SetEvent("on_start_game", MakeDelegate(this, &Game::OnStartGame));
        m_menu_state->SetWindow(m_main_menu);
    }
    // Entered only after the window and its events are in place, so the menu state does not start
    // without them.
    SetCurrentState(m_menu_state.Get());
    // A "splash" folder beside the program brings its own logo pictures.
    if (!DirectoryListing("splash").GetFolders().empty()) {
        cResourceManager::Instance()->AddGroup("splash");
        m_logo_window
            = new GameFramework::GameLogoWindow("logo_window", "gui\\windows\\logo_window\\logo_window_portal");
    } else {
        m_logo_window = new GameFramework::GameLogoWindow("logo_window", "gui\\windows\\logo_window\\logo_window_main");
    }
    m_logo_window->Show();
    m_logo_window->SetMoveToFront(false);
}

void Game::OnNewGame(GUIWindow*)
{
    // The stage flow is not entered here; that waits for the menu's own start event.
    if (m_main_menu != nullptr)
        m_main_menu->FadeToGame();
}

void Game::OnStartGame(GUIWindow*)
{
    SetCurrentState(m_stage_flow.Get());
}

void Game::Update(float dt)
{
    GameBase::Update(dt);
}

theGame::theGame() = default;

theGame::~theGame() = default;
