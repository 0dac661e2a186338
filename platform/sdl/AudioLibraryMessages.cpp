#include "platform/sdl/AudioLibraryMessages.h"

#include "platform/DebuggerOutput.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>

namespace platform {

namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ToDebuggerOutput(const char* file, int line, const char* function, int, const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    char text[768];
    std::snprintf(text, sizeof(text), "ALSA lib %s:%d:(%s) %s\n", file, line, function, message);
    WriteDebuggerOutput(text);
}

} // namespace

void RouteAudioLibraryMessages()
{
    // Looked up at run time: the library is SDL's dependency, not ours. The handle is kept
    // for the life of the process, so the handler stays set when SDL loads the same library.
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&ToDebuggerOutput);
}

} // namespace platform
