#include "platform/DebuggerOutput.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

std::atomic<bool> g_always { false };

// A debugger may attach or leave at any time, so the answer is asked again, but at most this
// often: the kernel builds the whole status text for each read, which costs a texture load
// or a burst of log entries far more than their own work.
constexpr std::int64_t kRecheckNanoseconds = 250'000'000;

std::atomic<bool> g_attached { false };
std::atomic<std::int64_t> g_checked_at { -1 };

std::int64_t Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool ReadTracerState()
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

bool DebuggerAttached()
{
    const std::int64_t now = Now();
    const std::int64_t checked = g_checked_at.load(std::memory_order_relaxed);
    if (checked < 0 || now - checked >= kRecheckNanoseconds) {
        g_attached.store(ReadTracerState(), std::memory_order_relaxed);
        g_checked_at.store(now, std::memory_order_relaxed);
    }
    return g_attached.load(std::memory_order_relaxed);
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
