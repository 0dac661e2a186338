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

#include <string>

namespace {

constexpr const char* kShortName = "orvalesca2";
constexpr const char* kApplicationName = "Spell of Orvalesca";
constexpr const char* kApplicationVersion = "1.00";

// Runs the program between a created window and the end of the main loop.
void RunGame(cApplication* app)
{
    {
        cSharedPtr<cDelegate<bool>> closeHandler = MakeDelegate(&OnCloseRequest);
        app->SetCloseHandler(closeHandler);
    }
    cTimerManager::Instance();
    InputManager::Instance()->Init(false);

    SetCurrentDirectoryPath(cConfig::Instance()->GetValue("exe_directory"));

    app->Run(&OnFrameUpdate, &OnFrameRender);
}

} // namespace

int GameMain(int, char**)
{
    cConfig* config = cConfig::Instance();
    config->SetValue("short_name", kShortName);
    config->SetValue("application_name", kApplicationName);
    config->SetValue("application_version", kApplicationVersion);
    config->Load();

    cApplication* app = cApplication::Instance();
    // The instance lock comes before the log: a second start must not empty the log of the
    // instance that runs.
    if (app->LockInstance(kApplicationName)) {
        cLog::Instance()->Init();

        WindowCreateInfo info;
        info.showCommand = 1;
        if (app->Create(info, kApplicationName, kApplicationName))
            RunGame(app);
    }

    config->Save();
    return 1;
}
