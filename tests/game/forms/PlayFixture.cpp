#include "tests/game/forms/PlayFixture.h"

#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/resources/cResourceManager.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"
#include "game/flow/Game.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/GameScreen.h"
#include "game/flow/Sand.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "platform/Window.h"
#include "tests/support/SdlEvents.h"

#include <vector>

void PlayFixture::SetUp()
{
    FormFixture::SetUp();
    // Known before the data folder is opened, so that its files of these types are listed.
    cResourceManager* resources = cResourceManager::Instance();
    RegisterParticleResourceType(resources);
    RegisterParticlesResourceType(resources);
    resources->RegisterType("blf", &LevelResource::Create);
    resources->RegisterExtension("blf", "blf");
    StartGui();
    resources->AddGroup(std::string(ORV_BIN_DIR) + "/localization");
    cConfig* config = cConfig::Instance();
    config->SetValue("short_name", "orvalesca2");
    config->Load();
}

namespace {

template <class T>
void DeleteIfExists()
{
    if (T::Exists())
        delete T::Instance();
}

} // namespace

void PlayFixture::TearDown()
{
    if (theGame::Exists())
        delete theGame::Instance();
    // The board and the panel let go of their windows while the GUI still stands, so that the
    // next test makes them afresh.
    DeleteIfExists<ChipManager>();
    DeleteIfExists<MoveLineManager>();
    DeleteIfExists<LinkManager>();
    DeleteIfExists<Selector>();
    DeleteIfExists<Sand>();
    DeleteIfExists<GamePanel>();
    DeleteIfExists<ExplosionManager>();
    DeleteIfExists<ParticleManager>();
    DeleteIfExists<ConnectionManager>();
    DeleteIfExists<CellManager>();
    DeleteIfExists<GameLogicConfig>();
    FormFixture::TearDown();
}

void PlayFixture::StartGame(const char16_t* player)
{
    m_game = theGame::CreateInstance();
    GameFramework::ProfileList* profiles = GameFramework::ProfileManager::Instance()->GetProfiles();
    // The player folder outlives a test: an earlier test's player goes first.
    if (profiles->FindProfile(player) != nullptr) {
        ASSERT_TRUE(profiles->Delete(player));
    }
    ASSERT_NE(profiles->Create(player), nullptr);
    ASSERT_TRUE(profiles->Select(player));
}

GameLogic* PlayFixture::Flow() const
{
    return static_cast<GameLogic*>(m_game->GetStageFlow());
}

GameScreen* PlayFixture::Screen() const
{
    return Flow()->GetGameScreen();
}

void PlayFixture::Tick()
{
    Frame();
    m_game->Update(kDt);
    if (m_board_driven && Screen() != nullptr && Screen()->IsVisible())
        BoardStep();
}

void PlayFixture::Ticks(int count)
{
    for (int i = 0; i < count; ++i)
        Tick();
}

void PlayFixture::Mouse(bool down)
{
    const Uint32 window = SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
    testsupport::PushButton(window, SDL_BUTTON_LEFT, down, 512, 384);
    Tick();
}

void PlayFixture::ClickMouse()
{
    Mouse(true);
    Mouse(false);
}

void PlayFixture::BoardStep()
{
    const int phase = Screen()->GetPhase();
    if (phase != 2 && (phase < 7 || phase > 9))
        return;
    CellManager* cells = CellManager::Instance();
    cells->UpdateBoardFlags();
    static std::vector<Cell*> movers;
    if (cells->IsAnyCellEmpty()) {
        movers.clear();
        MoveLineManager::Instance()->Refill(movers);
        return;
    }
    ChipManager* chips = ChipManager::Instance();
    chips->RecomputeAllIdle();
    if (!chips->m_all_idle || !chips->m_running_explosions.empty())
        return;
    LinkManager* links = LinkManager::Instance();
    if (links->CountMatches(true) != 0) {
        links->ScoreMatchedChips();
        for (Cell* cell : cells->GetCells())
            cell->m_swapped = false;
        return;
    }
    if (links->NoMoreMoves() && !chips->m_reshuffling)
        chips->Reshuffle(1);
}

bool PlayFixture::HintSwap()
{
    Connection* hint = LinkManager::Instance()->GetHintConnection();
    if (hint == nullptr)
        return false;
    Cell* a = hint->GetCell(0);
    Cell* b = hint->GetCell(1);
    Selector* selector = Selector::Instance();
    selector->m_selection_marker.m_selected_cell = a;
    Tick();
    a->SwapChips(b);
    LinkManager* links = LinkManager::Instance();
    if (links->CountMatchesAt(a, false) == 0 && links->CountMatchesAt(b, false) == 0) {
        a->SwapChips(b);
        selector->m_selection_marker.m_selected_cell = nullptr;
        return false;
    }
    a->StartSwap(hint);
    selector->m_selection_marker.m_selected_cell = nullptr;
    return true;
}
