#include "app/FrameSteps.h"

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"

bool OnFrameUpdate(float dt)
{
    cTimerManager::Instance()->Tick();
    InputManager::Instance()->Update(dt);
    cSoundSystem::Instance()->Update(dt);
    cSoundManager::Instance()->Update();
    GUISystem::Instance()->Update();
    return true;
}

bool OnFrameRender()
{
    RenderManager* renderManager = RenderManager::Instance();
    // Restores lost surfaces, and resets the display itself when the device asks for it.
    renderManager->TestDevice();
    renderManager->GetCameraManager()->UpdateViewport();
    renderManager->GetLightManager()->Apply();
    RenderSystem* renderSystem = renderManager->GetRenderSystem();
    renderSystem->BeginFrame();
    GUISystem::Instance()->Render();
    renderSystem->EndFrame();
    return renderSystem->Present() >= 0;
}

void OnCloseRequest(bool quitRequested)
{
    if (quitRequested)
        return;
    // Until the game's yes/no box exists, a close request ends the loop at once.
    cApplication::Instance()->Quit();
}
