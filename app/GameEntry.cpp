// The program's entry. Services come up in a fixed order, each through its get-or-create
// access, and go down in the singleton registry's order when the process exits. Only the
// steps whose services exist are here; each further service joins at its place in this order.

#include "app/GameEntry.h"

#include "app/FrameSteps.h"
#include "engine/core/cApplication.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cTimerManager.h"

namespace {

constexpr const char* kApplicationName = "Spell of Orvalesca";

} // namespace

int GameMain(int, char**)
{
    cApplication* app = cApplication::Instance();

    WindowCreateInfo info;
    info.showCommand = 1;
    if (app->Create(info, kApplicationName, kApplicationName)) {
        {
            cSharedPtr<cDelegate<bool>> closeHandler = MakeDelegate(&OnCloseRequest);
            app->SetCloseHandler(closeHandler);
        }
        cTimerManager::Instance();

        app->Run(&OnFrameUpdate, &OnFrameRender);
    }
    return 1;
}
