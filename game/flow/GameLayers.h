#pragma once

// The fourteen plain windows the board, the panel and the effects draw into, created under
// "user" in drawing order and entered in the window manager under their own names. A parent
// the manager does not know is logged by its lookup and the layer is made without one.
void CreateLayerWindows();

