#include "app/FrameSteps.h"

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"

bool OnFrameUpdate(float dt)
{
    cTimerManager::Instance()->Tick();
    InputManager::Instance()->Update(dt);
    cSoundSystem::Instance()->Update(dt);
    cSoundManager::Instance()->Update();
    return true;
}

bool OnFrameRender()
{
    return true;
}

void OnCloseRequest(bool quitRequested)
{
    if (quitRequested)
        return;
    // Until the game's yes/no box exists, a close request ends the loop at once.
    cApplication::Instance()->Quit();
}
