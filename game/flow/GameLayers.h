#pragma once

#include "engine/gui/GUIFormResource.h"
#include "engine/resources/cResourcePtr.h"

#include <vector>

// The fourteen plain windows the board, the panel and the effects draw into, created under
// "user" in drawing order and entered in the window manager under their own names. A parent
// the manager does not know is logged by its lookup and the layer is made without one.
void CreateLayerWindows();

// The ten chip forms. While the handles live the forms' models stand in the GUI system's
// model registry, where chip layers and explosions copy them; a missing form gives an empty
// handle, kept all the same.
std::vector<cResourcePtr<GUIFormResource>> PreloadChipForms();
