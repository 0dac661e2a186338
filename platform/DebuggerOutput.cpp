#include "platform/DebuggerOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::atomic<bool> g_always { false };

// Asked on every write: a debugger may attach or leave at any time.
bool DebuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    bool attached = false;
    char line[256];
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

} // namespace

void WriteDebuggerOutput(const char* text)
{
    if (g_always.load(std::memory_order_relaxed) || DebuggerAttached())
        std::fputs(text, stderr);
}

void SetDebuggerOutputToStandardError(bool always)
{
    g_always.store(always, std::memory_order_relaxed);
}

} // namespace platform
