/*
 * Paints a small icon pixel by pixel into a temporary surface and hands it to the window, which
 * goes without it if no surface can be made.
 */
#include "platform/sdl/WindowIcon.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

void SetBuiltInIcon(SDL_Window* window)
{
    constexpr int size = 32;
    // RGBA32 fixes the byte order on any machine, as the writes to p[0] through p[3] need.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    // A violet gem: a diamond with a lighter upper facet on a transparent ground.
    auto* pixels = static_cast<std::uint8_t*>(icon->pixels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = pixels + y * icon->pitch + x * 4;
            const int d = std::abs(x - size / 2) + std::abs(y - size / 2);
            // With the centre at (16, 16), d = 14 is still opaque and 15 transparent.
            const bool inside = d < size / 2 - 1;
            const bool upper = y < size / 2 && d < size / 2 - 5;
            p[0] = upper ? 220 : 130;
            p[1] = upper ? 170 : 60;
            p[2] = upper ? 255 : 200;
            p[3] = inside ? 255 : 0;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

} // namespace platform
