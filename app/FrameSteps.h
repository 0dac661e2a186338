#pragma once

// The steps the main loop calls each frame, and the window's close request.
bool OnFrameUpdate(float dt);
bool OnFrameRender();
// Asks the exit question; "yes" ends the main loop after the current pass.
void OnCloseRequest(bool quitRequested);

class GUIWindow;
void OnExitConfirmed(GUIWindow* window);
