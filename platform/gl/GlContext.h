#pragma once

#include "platform/gl/GlStateShadow.h"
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
    // The window's own framebuffer: a render target may draw into it when it has the
    // targets' 8-bit colour without alpha, and its depth and stencil are known. Its size is
    // the one it had when the context was made: a window resized before that may keep a
    // framebuffer of its first size on drivers that never resize it (the offscreen one).
    bool windowLikeTargets { false };
    int windowWidth { 0 };
    int windowHeight { 0 };
    int windowDepthBits { 0 };
    int windowStencilBits { 0 };
    GlStateShadow shadow;
    // The driver did not take the last interval asked for: presents that should wait for the
    // vertical blank are paced by m_pacer instead.
    bool m_swap_interval_refused { false };
    PresentPacer m_pacer;
    void SetSwapInterval(int interval);
};

} // namespace platform
