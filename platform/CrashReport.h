#pragma once

#include <cstdint>

// The crash report: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on any thread
// writes "crash.txt" in the current directory (date, loaded modules, the fault, the registers,
// a symbolic stack trace), starts the reporter "bin/mb.dll" beside the executable when one is
// installed, and lets the process die of its signal.
//
// Installed by a static initialiser of CrashReport.cpp before main runs. A static library only
// brings in objects that something refers to, so the program entry calls InstallCrashReport()
// first: that both links the initialiser in and is harmless when it has already run.

namespace platform {

// The signal, its details and the thread's registers at the fault; filled by the handler.
struct CrashInfo;

// Returns 1 when the report is done and the process should die of its signal, 0 to hand the
// signal to whatever handled it before.
using CrashCallback = int (*)(const CrashInfo* crash);

// Installs the handler with WriteCrashReport, remembers the current directory's "dbg" folder
// for symbols and gives the calling thread its signal stack. Idempotent; returns true.
bool InstallCrashReport();

// Puts back the handlers that were there before. Runs by itself at exit.
void UninstallCrashReport();

// Makes `callback` the report callback, installing the handler on the first call; null puts
// the previous handlers back. Returns true.
bool SetCrashCallback(CrashCallback callback);

// The report writer that InstallCrashReport uses. Async-signal-safe; returns 1.
int WriteCrashReport(const CrashInfo* crash);

// Gives the calling thread its own alternate signal stack. A thread whose stack overflows can
// only be reported from a second stack, and signal stacks are per thread: every thread that
// can crash calls this first thing (the main thread gets one at installation). The stack is
// released when the thread ends. Returns false when it cannot be set up.
bool InstallCrashStack();

// The name of a known structured-exception code ("EXCEPTION_ACCESS_VIOLATION" for
// 0xC0000005), or null. Signals are reported under these names.
const char* ExceptionName(std::uint32_t code);

} // namespace platform
