/*
 * Resolves a code address to a function name, source file and line by asking libdwfl about the
 * modules mapped into this process. The constructor builds the module list once and Find only
 * queries it. If the list cannot be built, m_dwfl stays null and Find returns false with a cleared
 * result.
 */
#include "platform/CrashSymbols.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

namespace platform {

namespace {

Dwfl_Callbacks g_callbacks {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    nullptr,
};

} // namespace

CrashSymbols::CrashSymbols(const char* debugPath)
    : m_debug_path(strdup(debugPath))
{
    // The callbacks hold the address of the member, so the path string has to outlive the session;
    // the destructor frees it after dwfl_end.
    g_callbacks.debuginfo_path = &m_debug_path;
    m_dwfl = dwfl_begin(&g_callbacks);
    if (m_dwfl == nullptr)
        return;
    // The modules as mapped now; after a fork they are the crashed process's own.
    dwfl_report_begin(m_dwfl);
    const int failed = dwfl_linux_proc_report(m_dwfl, getpid());
    dwfl_report_end(m_dwfl, nullptr, nullptr);
    if (failed != 0) {
        dwfl_end(m_dwfl);
        m_dwfl = nullptr;
    }
}

CrashSymbols::~CrashSymbols()
{
    if (m_dwfl != nullptr)
        dwfl_end(m_dwfl);
    free(m_debug_path);
    free(m_demangled);
}

bool CrashSymbols::Find(std::uint64_t address, std::uint64_t lookup, Location& out)
{
    out = Location {};
    if (m_dwfl == nullptr)
        return false;
    Dwfl_Module* module = dwfl_addrmodule(m_dwfl, lookup);
    if (module == nullptr)
        return false;

    GElf_Off offset = 0;
    GElf_Sym symbol {};
    const char* name = dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
    if (name != nullptr) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
        if (status == 0 && demangled != nullptr) {
            free(m_demangled);
            m_demangled = demangled;
            name = demangled;
        } else {
            free(demangled);
        }
        out.function = name;
        // For a function at 0x1000, address 0x1010 and lookup 0x100F give offset 0xF plus 1, so
        // 0x10.
        out.functionOffset = offset + (address - lookup);
    }

    if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
        Dwarf_Addr lineAddress = 0;
        int lineNumber = 0;
        if (const char* file = dwfl_lineinfo(line, &lineAddress, &lineNumber, nullptr, nullptr, nullptr)) {
            out.file = file;
            out.line = lineNumber;
            // A line entry starting above `address` would wrap the unsigned subtraction, so it
            // counts as offset 0.
            out.lineOffset = address >= lineAddress ? address - lineAddress : 0;
        }
    }
    return out.function != nullptr || out.file != nullptr;
}

} // namespace platform
