#pragma once

#include <cstdint>

struct Dwfl;

namespace platform {

// Function, file and line of code addresses of this process, from its debug information.
// Allocates freely and is not async-signal-safe: the crash report uses it only in a child
// forked from the signal handler, never in the crashed process itself.
class CrashSymbols final
{
public:
    struct Location {
        const char* function { nullptr }; // demangled; null when unknown
        std::uint64_t functionOffset { 0 };
        const char* file { nullptr }; // null when no line information is known
        int line { 0 };
        std::uint64_t lineOffset { 0 };
    };

    // `debugPath` is a libdw search path of folders that hold separate debug files.
    explicit CrashSymbols(const char* debugPath);
    ~CrashSymbols();
    CrashSymbols(const CrashSymbols&) = delete;
    CrashSymbols& operator=(const CrashSymbols&) = delete;

    // `lookup` is the address whose function and line are wanted (a return address minus one
    // names the call rather than the line after it); offsets are measured from `address`.
    // The strings stay valid until the next call. False when nothing is known.
    bool Find(std::uint64_t address, std::uint64_t lookup, Location& out);

private:
    Dwfl* m_dwfl { nullptr };
    char* m_debug_path { nullptr };
    char* m_demangled { nullptr };
};

} // namespace platform
