// The program's entry. Services come up in a fixed order, each through its get-or-create
// access, and go down in the singleton registry's order when the program ends. Only the steps
// whose services exist are here; each further service joins at its place in this order.

#include "app/GameEntry.h"

#include "app/FrameSteps.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cConfig.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderManager.h"
#include "engine/resources/cArchiver.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/board/ChipManager.h"
#include "game/board/LevelResource.h"
#include "game/flow/Game.h"
#include "game/flow/IconObject.h"
#include "game/framework/ProfileManager.h"
#include "game/screens/ShopButton.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* kShortName = "orvalesca2";
constexpr const char* kApplicationName = "Spell of Orvalesca";
constexpr const char* kApplicationVersion = "1.00";
// The program's own pointer picture, shown under this name.
constexpr std::uint16_t kCursorId = 1000;
constexpr const char* kCursorName = "cursor";

enum class Outcome {
    Played, // the main loop ran and ended
    Packed, // "-pack" wrote the packs
    PackFailed,
};

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

// Writes each group into its pack; every pair is tried even when one fails.
bool WritePacks()
{
    cResourceManager* resources = cResourceManager::Instance();
    bool written = resources->WritePackFile("data", "my_data", ARCHIVE_DEFAULT_METHOD);
    written = resources->WritePackFile("localization", "my_localization", ARCHIVE_DEFAULT_METHOD) && written;
    return written;
}

// Everything between a created window and the end of the main loop (or of pack mode).
Outcome RunGame(cApplication* app, const std::string& commandLine)
{
    // The mixer starts its device and thread and listens for activation.
    cSoundSystem::Instance();
    {
        cSharedPtr<cDelegate<bool>> closeHandler = MakeDelegate(&OnCloseRequest);
        app->SetCloseHandler(closeHandler);
    }
    cTimerManager::Instance();
    InputManager::Instance()->Init(false);
    RenderManager::Instance();
    GUISystem* gui = GUISystem::Instance();

    GUIFactory::Instance()->RegisterType("button_shop", &CreateShopButtonWindow);
    GUIFactory::Instance()->RegisterType("icon", &CreateIconWindow);

    cResourceManager* resources = cResourceManager::Instance();
    resources->RegisterType("blf", &LevelResource::Create);
    resources->RegisterExtension("blf", "blf");

    SetCurrentDirectoryPath(cConfig::Instance()->GetValue("exe_directory"));
    resources->AddGroup("data");
    resources->AddGroup("localization");

    // A substring anywhere in the command line, in this letter case only.
    if (commandLine.find("-pack") != std::string::npos)
        return WritePacks() ? Outcome::Packed : Outcome::PackFailed;

    gui->Init();
    gui->GetCursor()->AddCursor(kCursorId, kCursorName);
    gui->GetCursor()->SetCursor(kCursorName);

    theGame::CreateInstance();

    // At exit the mixer goes right before the resources its channels hold, and the game right
    // before the chip manager, whose models its windows still show.
    SingletoneBase::MoveBefore(resources, cSoundSystem::Instance());
    SingletoneBase::MoveBefore(ChipManager::Instance(), static_cast<Singletone<theGame>*>(theGame::Instance()));

    app->Run(&OnFrameUpdate, &OnFrameRender);
    return Outcome::Played;
}

} // namespace

int GameMain(int argc, char** argv)
{
    const std::string commandLine = JoinCommandLine(argc, argv);

    cConfig* config = cConfig::Instance();
    config->SetValue("short_name", kShortName);
    config->SetValue("application_name", kApplicationName);
    config->SetValue("application_version", kApplicationVersion);
    config->Load();

    // The log exists before the application, so that it is deleted before it at exit, as
    // the order of creation says; it opens its file only in Init.
    cLog::Instance();
    cApplication* app = cApplication::Instance();
    // The instance lock comes before the log: a second start must not empty the log of the
    // instance that runs. Nor does it save the configuration: the running copy owns the file,
    // and this one has not even brought up the owners of its settings.
    if (!app->LockInstance(kApplicationName)) {
        return 1;
    }
    cLog::Instance()->Init();
    // Found before the log had its file.
    config->LogLoadProblems();
    app->LogInstanceLockProblem();

    {
        WindowCreateInfo info;
        info.showCommand = 1;
        const VideoMode size = RenderManager::ConfiguredWindowSize();
        info.width = size.x_size;
        info.height = size.y_size;
        if (app->Create(info, kApplicationName, kApplicationName)) {
            // Pack mode ends here: no configuration save.
            switch (RunGame(app, commandLine)) {
            case Outcome::Packed:
                return 0;
            case Outcome::PackFailed:
                return 2;
            case Outcome::Played:
                GameFramework::ProfileManager::Instance()->Save();
                break;
            }
        }
    }

    config->Save();
    return 1;
}
