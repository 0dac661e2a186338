/*
 * Puts a level on the game's own singletons and moves it by a fake clock. SetUp must come first:
 * it renews the frame clock, registers the resource types and makes the windows and chip forms.
 * BuildLevel then fills the managers, Step advances them by one frame and RenderBoard draws them.
 * The board's state lives in those managers, so TearDown deletes them to keep it out of the next
 * test.
 */
#include "tests/support/BoardFixture.h"

#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/render/cShaderResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/CellManager.h"
#include "game/board/ChipManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelResource.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"
#include "game/flow/GameLayers.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Sand.h"
#include "tools/LevelDescription.h"

namespace {

template <class T>
void DeleteIfExists()
{
    // A singleton that the test never brought up is skipped.
    if (T::Exists())
        delete T::Instance();
}

} // namespace

void BoardFixture::SetUp()
{
    GuiDisplayFixture::SetUp();
    // The frame clock reads the fake clock from its own start on.
    DeleteIfExists<cTimerManager>();
    cTimerManager::CreateInstance();
    // Random draws start from the same state whatever tests ran before.
    RandomSetState(0);

    cResourceManager* resources = cResourceManager::Instance();
    RegisterTextureResourceType(resources);
    RegisterShaderResourceType(resources);
    RegisterModelResourceType(resources);
    RegisterParticleResourceType(resources);
    RegisterParticlesResourceType(resources);
    RegisterSoundResourceType(resources);
    resources->RegisterType("blf", &LevelResource::Create);
    resources->RegisterExtension("blf", "blf");
    resources->AddGroup(ORV_DATA_DIR);

    GameLogicConfig::Instance();
    CreateLayerWindows();
    m_forms = PreloadChipForms();
    ParticleManager::Instance();
    // As the stage flow does: chips leave their cells before the cells go.
    SingletoneBase::MoveBefore(CellManager::Instance(), ChipManager::Instance());
}

void BoardFixture::TearDown()
{
    // The board lets go of its windows and models while the GUI still stands.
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
    DeleteIfExists<cSoundManager>();
    DeleteIfExists<GameLogicConfig>();
    // The fixture's members outlive TearDown, so these resource pointers have to be dropped by
    // hand before the base class takes the GUI down.
    m_forms.clear();
    DeleteIfExists<cTimerManager>();
    GuiDisplayFixture::TearDown();
}

void BoardFixture::BuildLevel(const std::string& description, const LevelRecord& level)
{
    LevelData data;
    std::string error;
    // A refused description leaves the board untouched. ASSERT_TRUE returns from this function
    // only, so the calling test goes on unless it checks for the failure.
    ASSERT_TRUE(BuildLevelFromDescription(description, data, error)) << error;
    BuildLevel(data, level);
}

void BoardFixture::BuildLevel(const LevelData& data, const LevelRecord& level)
{
    // The managers are filled from the fixture's own copy, so the caller's data need not outlive
    // the call.
    m_level = data;
    ChipManager::Instance()->StartLevel(level, static_cast<unsigned>(m_level.cells.size()));
    ChipManager::Instance()->m_spawning_enabled = true;
    CellManager::Instance()->BuildCells(m_level.cells, level);
    // The second argument is true when the level names no path form.
    ConnectionManager::Instance()->Load(m_level.connections, m_level.pathFormName.empty());
    MoveLineManager::Instance()->Build(m_level.moveLines);
    LinkManager::Instance()->BuildLinks(m_level.links);
    // Runs after BuildCells, since there are no cells of this level to relate before it.
    CellManager::Instance()->BuildNeighbours();
    // Explosions from a level built earlier in the same test must not carry over.
    ExplosionManager::Instance()->Clear();
}

void BoardFixture::Step(std::uint32_t ms)
{
    // The fake clock moves before Tick, so the new time counts in this frame. Step(20) adds 20 to
    // the ticks and 20 * 1000 = 20000 to a counter that runs at 1000000 a second.
    m_clock.AdvanceMs(ms);
    cTimerManager* clock = cTimerManager::Instance();
    clock->Tick();
    ParticleManager::Instance()->Update(clock->dt);
    GamePanel::Instance()->Update(clock->dt);
    CellManager::Instance()->UpdateBoardFlags();
    ChipManager::Instance()->Update();
    ExplosionManager::Instance()->Update();
    ConnectionManager::Instance()->Update();
}

void BoardFixture::RenderBoard()
{
    Render();
    ConnectionManager::Instance()->Render();
    ParticleManager::Instance()->Render();
    ChipManager::Instance()->RenderChips();
    ExplosionManager::Instance()->Render();
}
