#pragma once

// The steps the main loop calls each frame, and the window's close request.
bool OnFrameUpdate(float dt);
bool OnFrameRender();
void OnCloseRequest(bool quitRequested);
