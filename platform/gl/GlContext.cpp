/*
 * Passes a changed swap interval to SDL unless the test display refuses it; a refused value is
 * stored too, so repeating it does nothing.
 */
#include "platform/gl/GlContext.h"

#include "platform/gl/DirectDrawDisplay.h"

namespace platform {

void GlContext::SetSwapInterval(int interval)
{
    if (interval != swapInterval) {
        const TestDisplay* test = FindTestDisplay();
        m_swap_interval_refused = (test && test->swapIntervalRefused) || SDL_GL_SetSwapInterval(interval) != 0;
        swapInterval = interval;
    }
}

} // namespace platform
