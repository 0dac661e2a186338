// The floor of start-up, memory and idling: SDL2 with a GL context presenting a cleared frame
// of the game's size, then (as long as it is let) either presenting more or waiting for events.

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window
        = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return 1;
    const bool wait = std::getenv("ORV_PROBE_IDLE_MS") != nullptr;
    for (bool running = true; running;) {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        SDL_Event event;
        if (wait) {
            while (SDL_WaitEvent(&event))
                if (event.type == SDL_QUIT)
                    running = false;
        }
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                running = false;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
