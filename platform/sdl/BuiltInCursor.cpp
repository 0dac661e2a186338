// The pointer pictures the program draws itself, made into colour cursors. A platform::Cursor
// is an SDL cursor under another name.
#include "platform/Cursor.h"

#include <SDL.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::uint16_t kArrowId = 1000;

// A violet arrow with a light rim, tip at the top-left corner (the hot spot), on a transparent
// ground: a head that widens by one pixel a row down to row 15, then a stem of four pixels
// leaning to the right down to row 21.
SDL_Cursor* MakeArrow()
{
    constexpr int size = 32;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture)
        return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(picture->pixels);
    for (int y = 0; y < size; ++y) {
        const int stemLeft = 4 + (y - 16) / 2;
        for (int x = 0; x < size; ++x) {
            const bool head = y < 16 && x <= y;
            const bool stem = y >= 16 && y < 22 && x >= stemLeft && x < stemLeft + 4;
            const bool rim
                = head ? (x == 0 || x == y || y == 15) : stem && (x == stemLeft || x == stemLeft + 3 || y == 21);
            std::uint8_t* p = pixels + y * picture->pitch + x * 4;
            p[0] = rim ? 245 : 140;
            p[1] = rim ? 235 : 70;
            p[2] = rim ? 255 : 210;
            p[3] = head || stem ? 255 : 0;
        }
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(picture, 0, 0);
    SDL_FreeSurface(picture);
    return cursor;
}

} // namespace

Cursor* CreateBuiltInCursor(std::uint16_t id)
{
    if (id != kArrowId || !SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    // The headless display reports that it makes no cursors; then there is none to keep.
    return reinterpret_cast<Cursor*>(MakeArrow());
}

void DestroyCursorImage(Cursor* cursor)
{
    if (cursor && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_FreeCursor(reinterpret_cast<SDL_Cursor*>(cursor));
}

} // namespace platform
