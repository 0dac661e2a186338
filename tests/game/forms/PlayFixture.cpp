#include "tests/game/forms/PlayFixture.h"

#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/cParticleResource.h"
#include "engine/render/cParticlesResource.h"
#include "engine/resources/cResourceManager.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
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
#include "game/framework/GameEnterName.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/OrvalescaShop.h"
#include "platform/Window.h"
#include "tests/support/SdlEvents.h"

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
    // The player is made here rather than typed: the first-name prompt the empty list opened
    // goes, and with it its hold on the input.
    if (GameFramework::GameEnterName* prompt = GameFramework::GetEnterNameBox())
        prompt->Hide();
}

GameLogic* PlayFixture::Flow() const
{
    return static_cast<GameLogic*>(m_game->GetStageFlow());
}

GameScreen* PlayFixture::Screen() const
{
    return Flow()->GetGameScreen();
}

void PlayFixture::Frame()
{
    FormFixture::Frame();
    if (m_game != nullptr)
        m_game->Update(kDt);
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

bool PlayFixture::HintSwap()
{
    Connection* hint = LinkManager::Instance()->GetHintConnection();
    if (hint == nullptr)
        return false;
    // Both places are read before the first click, which may change the hint.
    const Vector3 a { hint->GetCell(0)->GetX(), hint->GetCell(0)->GetY(), 0.0f };
    const Vector3 b { hint->GetCell(1)->GetX(), hint->GetCell(1)->GetY(), 0.0f };
    Click(a.x, a.y);
    Click(b.x, b.y);
    return true;
}

void PlayFixture::ClickWindow(const GUIWindow* window)
{
    const Vector3 centre = window->GetVisual().GetModel()->m_box.GetCenter();
    Click(centre.x, centre.y);
}

bool PlayFixture::ClickThroughStory()
{
    if (m_game == nullptr || m_game->GetCurrentState() != m_game->GetStageFlow())
        return false;
    GameLogic* flow = Flow();
    const int state = flow->GetState();
    if (flow->IsDialogShown() || state == 2 || state == 6) {
        ClickMouse();
        return true;
    }
    // A tutorial hint over the journal or the shop closes on a click once it has stood a second.
    if (flow->IsHintShown() && !Screen()->IsVisible()) {
        Ticks(65);
        ClickMouse();
        return true;
    }
    OrvalescaShop* shop = flow->GetShop();
    if (shop != nullptr && shop->IsVisible() && shop->GetState() == GameFramework::GameForm::WORKING && state == 4) {
        if (GUIWindow* play = shop->FindChild("play_button")) {
            ClickWindow(play);
            return true;
        }
    }
    return false;
}
