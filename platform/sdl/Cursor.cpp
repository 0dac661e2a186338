#include "platform/Cursor.h"

#include <SDL.h>

namespace platform {

// A platform::Cursor is an SDL cursor under another name.
void ShowCursorImage(Cursor* cursor)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (cursor) {
        SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

} // namespace platform
