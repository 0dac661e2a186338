#include "platform/gl/GlContext.h"

namespace platform {

void GlContext::SetSwapInterval(int interval)
{
    if (interval != swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval = interval;
    }
}

} // namespace platform
