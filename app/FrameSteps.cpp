/*
 * Supplies the callbacks that tie the main loop and the window to the engine. The update step
 * moves timers, input, sound, GUI and game forward in that fixed order, and the render step draws
 * the GUI inside one BeginFrame/EndFrame pair. A close request opens a question box, and the loop
 * is told to quit from that box's yes handler.
 */
#include "app/FrameSteps.h"

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/flow/Game.h"
#include "game/framework/MessageBoxes.h"

bool OnFrameUpdate(float dt)
{
    cTimerManager::Instance()->Tick();
    InputManager::Instance()->Update(dt);
    cSoundSystem::Instance()->Update(dt);
    cSoundManager::Instance()->Update();
    GUISystem::Instance()->Update();
    theGame::Instance()->Update(dt);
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
    // Zero and positive results count as success; a negative one makes the step return false.
    return renderSystem->Present() >= 0;
}

void OnExitConfirmed(GUIWindow*)
{
    cApplication::Instance()->Quit();
}

void OnCloseRequest(bool quitRequested)
{
    // With the flag set there is nothing to ask, so no box opens.
    if (quitRequested)
        return;
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    const WString space(1, u' ');
    const WString question
        = texts->GetText("EXIT_TEXT_0") + space + texts->GetText("EXIT_TEXT_1") + space + texts->GetText("EXIT_TEXT_2");
    // The empty handler means that declining runs no code from here.
    GameFramework::ShowYesNoBox(
        texts->GetText("EXIT_TITLE"), question, MakeDelegate(&OnExitConfirmed), GUIWindow::Handler());
}
