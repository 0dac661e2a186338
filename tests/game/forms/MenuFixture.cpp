#include "tests/game/forms/MenuFixture.h"

#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/GamePanel.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameLogoWindow.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/MainMenu.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/support/SdlEvents.h"

#include <algorithm>
#include <filesystem>

namespace {

Uint32 WindowId()
{
    return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
}

} // namespace

void MenuFixture::SetUp()
{
    FormFixture::SetUp();
    StartGui();
    cResourceManager::Instance()->AddGroup(std::string(ORV_BIN_DIR) + "/localization");
    cConfig* config = cConfig::Instance();
    config->SetValue("short_name", "orvalesca2");
    config->Load();
    std::string folder = config->GetUserFolder();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::filesystem::remove_all(folder + "/usersdata");
}

void MenuFixture::TearDown()
{
    if (theGame::Exists())
        delete theGame::Instance();
    // A records trophy makes the panel; it lets go of its windows while the GUI still stands,
    // so that a later test in this process makes it afresh.
    if (GamePanel::Exists())
        delete GamePanel::Instance();
    // The menu's music streams from its resource on the mixer's thread: the mixer goes before
    // the resources, as at the program's exit.
    if (cSoundSystem::Exists())
        delete cSoundSystem::Instance();
    FormFixture::TearDown();
}

void MenuFixture::Frame()
{
    FormFixture::Frame();
    if (theGame::Exists())
        theGame::Instance()->Update(kDt);
}

theGame* MenuFixture::StartGame()
{
    theGame* game = theGame::CreateInstance();
    Frame();
    return game;
}

theGame* MenuFixture::StartWithPlayers(std::initializer_list<const char16_t*> names)
{
    theGame* game = StartGame();
    for (const char16_t* name : names) {
        Players()->Create(name);
        Players()->Select(name);
    }
    // The logo took the input from the prompt, so it goes first.
    game->GetLogoWindow()->Hide();
    Prompt()->Hide();
    Frames(3);
    return game;
}

void MenuFixture::PressKey(SDL_Scancode key)
{
    testsupport::PushKey(WindowId(), key, true);
    Frame();
    testsupport::PushKey(WindowId(), key, false);
    Frame();
}

void MenuFixture::Type(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        const char one[2] = { *c, '\0' };
        testsupport::PushText(WindowId(), one);
        Frame();
    }
}

bool MenuFixture::IsShown(const GUIWindow* window) const
{
    return window != nullptr && window->IsVisible();
}

MainMenu* MenuFixture::Menu() const
{
    return theGame::Instance()->GetMainMenu();
}

GameFramework::ProfileList* MenuFixture::Players() const
{
    return GameFramework::ProfileManager::Instance()->GetProfiles();
}

GameFramework::GameEnterName* MenuFixture::Prompt() const
{
    return GameFramework::GetEnterNameBox();
}
