#pragma once

struct SDL_Window;

namespace platform {

// The game's icon is drawn in code, so the executable needs no image beside it.
void SetBuiltInIcon(SDL_Window* window);

} // namespace platform
