#pragma once

#include "platform/gl/PresentPacer.h"

#include <SDL.h>

namespace platform {

// One GL context per display object. Surfaces and devices share it; once the display object
// is gone `alive` is false and they no longer touch GL (their names died with the context).
struct GlContext {
    SDL_Window* window { nullptr };
    SDL_GLContext context { nullptr };
    bool alive { true };
    int swapInterval { -1 };
    // The driver did not take the last interval asked for: presents that should wait for the
    // vertical blank are paced by m_pacer instead.
    bool m_swap_interval_refused { false };
    PresentPacer m_pacer;
    void SetSwapInterval(int interval);
};

} // namespace platform
