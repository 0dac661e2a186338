// The crash report runs inside a process whose state may be broken: the heap may be corrupt,
// another thread may hold the allocator's or stdio's locks, the faulting thread's stack may be
// used up. So the handler itself only makes async-signal-safe calls, formats into static
// buffers and runs on a per-thread alternate signal stack.
//
// Symbols are the exception: libdw allocates and takes locks. The handler therefore writes the
// date and the module list itself, walks the stack into a static array, and then forks with
// _Fork (which, unlike fork, runs no atfork handlers, so it cannot block on a lock the crashed
// thread holds). The child is a snapshot of the crashed process, the same addresses mapped, and
// looks the frames up with libdw at leisure, appending the fault, the registers and the
// symbolic stack to the report; it signals success through a pipe. If it deadlocks on an
// inherited lock, crashes, or takes longer than the timeout, the parent kills it, cuts the file
// back to where the child began, and writes the same part without symbols. Either way the
// report is whole, and the process then dies of its own signal so that the exit status (and a
// core dump, where enabled) still tells what happened.

#include "platform/CrashReport.h"

#include "platform/CrashSymbols.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace platform {

struct CrashInfo {
    int signal { 0 };
    int code { 0 };              // si_code: how the signal came about
    std::uint64_t address { 0 }; // the faulting data address, where the signal has one
    bool stackOverflow { false };
    greg_t registers[NGREG] {};
};

namespace {

constexpr int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);

// A stack overflow would otherwise print thousands of frames.
constexpr int kMaxFrames = 64;
// Big enough for the libdw lookups that the forked child runs on the same stack.
constexpr size_t kSignalStackSize = 512 * 1024;
// How long the symbolising child may take before the report is written without symbols.
constexpr int kSymbolTimeoutMs = 10000;
// A fault this close to the stack pointer is the stack running out.
constexpr std::uint64_t kStackOverflowReach = 64 * 1024;

struct State {
    CrashCallback callback { nullptr };
    bool installed { false };
    bool prepared { false };
    struct sigaction previous[kCrashSignalCount] {
    };
    char exePath[PATH_MAX] {};
    char reporterPath[PATH_MAX + 16] {};
    char debugPath[3 * PATH_MAX + 64] {};
    long utcOffset { 0 }; // seconds east of UTC when installed; the handler cannot ask
};

State g_state;
std::atomic<pid_t> g_reportingThread { 0 };
CrashInfo g_crash;
void* g_frames[kMaxFrames];
int g_frameCount { 0 };

// Text assembled without the allocator. Once something did not fit, nothing more is appended,
// so a cut name is never followed by text that reads as if it belonged to it.
class Text
{
public:
    Text& Put(const char* text) { return Put(text, text != nullptr ? strlen(text) : 0); }

    Text& Put(const char* text, size_t length)
    {
        if (m_cut || length == 0)
            return *this;
        const size_t room = sizeof(m_data) - m_size;
        if (length > room) {
            length = room;
            m_cut = true;
        }
        memcpy(m_data + m_size, text, length);
        m_size += length;
        return *this;
    }

    Text& Hex(std::uint64_t value, int digits)
    {
        char digitsOut[16];
        int count = 0;
        do {
            digitsOut[count++] = "0123456789ABCDEF"[value & 15];
            value >>= 4;
        } while (value != 0 && count < 16);
        for (int i = count; i < digits; ++i)
            Put("0", 1);
        while (count > 0)
            Put(&digitsOut[--count], 1);
        return *this;
    }

    Text& Dec(std::uint64_t value, int digits)
    {
        char digitsOut[20];
        int count = 0;
        do {
            digitsOut[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = count; i < digits; ++i)
            Put("0", 1);
        while (count > 0)
            Put(&digitsOut[--count], 1);
        return *this;
    }

    bool Cut() const { return m_cut; }

    // Writes the text and a line break, and empties the buffer.
    void WriteLine(int fd)
    {
        Write(fd, m_data, m_size);
        Write(fd, "\n", 1);
        m_size = 0;
        m_cut = false;
    }

    static void Write(int fd, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t written = write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

private:
    char m_data[PATH_MAX + 512];
    size_t m_size { 0 };
    bool m_cut { false };
};

Text g_text;

const char* BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The module containing an address, found through the loader's list (the executable first).
struct Module {
    const char* path { nullptr };
    std::uint64_t base { 0 };
};

std::uint64_t LowestLoadAddress(const dl_phdr_info* info)
{
    std::uint64_t lowest = UINT64_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
    return info->dlpi_addr + (lowest == UINT64_MAX ? 0 : lowest);
}

const char* ModulePath(const dl_phdr_info* info, int index)
{
    // The loader lists the executable first, without a name.
    if (index == 0 || info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
        return g_state.exePath;
    return info->dlpi_name;
}

struct ModuleSearch {
    std::uint64_t address { 0 };
    int index { 0 };
    Module found;
};

int FindModuleStep(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    const int index = search->index++;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uint64_t start = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && search->address >= start && search->address < start + segment.p_memsz) {
            search->found = { ModulePath(info, index), LowestLoadAddress(info) };
            return 1;
        }
    }
    return 0;
}

Module FindModule(std::uint64_t address)
{
    ModuleSearch search;
    search.address = address;
    dl_iterate_phdr(FindModuleStep, &search);
    return search.found;
}

struct ModuleListing {
    int fd { -1 };
    int index { 0 };
};

int WriteModuleStep(dl_phdr_info* info, size_t, void* data)
{
    auto* listing = static_cast<ModuleListing*>(data);
    g_text.Put("   0x").Hex(LowestLoadAddress(info), 16).Put(" - ").Put(ModulePath(info, listing->index++));
    g_text.WriteLine(listing->fd);
    return 0;
}

void WriteDate(int fd)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t local = now.tv_sec + g_state.utcOffset;
    std::int64_t days = local / 86400;
    std::int64_t seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Civil date from a day count since 1970-01-01 (proleptic Gregorian calendar).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    g_text.Put("Date: ").Dec(month, 2).Put("-").Dec(day, 2).Put("-").Dec(year % 100, 2);
    g_text.Put(" ").Dec(seconds / 3600, 2).Put(":").Dec(seconds / 60 % 60, 2).Put(":").Dec(seconds % 60, 2);
    g_text.WriteLine(fd);
    g_text.WriteLine(fd);
}

void WriteModules(int fd)
{
    ModuleListing listing;
    listing.fd = fd;
    dl_iterate_phdr(WriteModuleStep, &listing);
    if (listing.index == 0) {
        g_text.Put("Failed getting loaded modules for this process!");
        g_text.WriteLine(fd);
    }
    g_text.WriteLine(fd);
}

// The signal as the structured exception it corresponds to; 0 when none does.
std::uint32_t ExceptionCode(const CrashInfo& crash)
{
    switch (crash.signal) {
    case SIGSEGV:
        return crash.stackOverflow ? 0xC00000FD : 0xC0000005;
    case SIGBUS:
        return crash.code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return crash.code == ILL_PRVOPC || crash.code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (crash.code) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTINV:
            return 0xC0000090;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

std::uint64_t Register(const CrashInfo& crash, int index)
{
    return static_cast<std::uint64_t>(crash.registers[index]);
}

std::uint64_t CodeSegment(const CrashInfo& crash)
{
    return Register(crash, REG_CSGSFS) & 0xFFFF;
}

// ", function()+0012 byte(s), file, line 0042+0003 byte(s)"; the line only after a whole name.
void PutLocation(CrashSymbols* symbols, std::uint64_t address, std::uint64_t lookup)
{
    CrashSymbols::Location location;
    if (symbols == nullptr || !symbols->Find(address, lookup, location) || location.function == nullptr)
        return;
    g_text.Put(", ").Put(location.function);
    if (strchr(location.function, '(') == nullptr)
        g_text.Put("()");
    if (location.functionOffset != 0)
        g_text.Put("+").Dec(location.functionOffset, 4).Put(" byte(s)");
    else
        g_text.Put(" ");
    if (g_text.Cut() || location.file == nullptr)
        return;
    g_text.Put(", ").Put(location.file).Put(", line ").Dec(static_cast<std::uint64_t>(location.line), 4);
    if (location.lineOffset != 0)
        g_text.Put("+").Dec(location.lineOffset, 4).Put(" byte(s)");
}

void WriteFault(int fd, const CrashInfo& crash, CrashSymbols* symbols)
{
    const std::uint64_t pc = Register(crash, REG_RIP);
    g_text.Put(BaseName(g_state.exePath)).Put(" caused an ");
    if (const char* name = ExceptionName(ExceptionCode(crash)))
        g_text.Put(name);
    else
        g_text.Put("SIG").Put(sigabbrev_np(crash.signal)).Put(" (").Put(sigdescr_np(crash.signal)).Put(")");
    const Module module = FindModule(pc);
    g_text.Put(" in module ").Put(module.path != nullptr ? BaseName(module.path) : "<UNKNOWN>");
    g_text.Put(" at ").Hex(CodeSegment(crash), 4).Put(":").Hex(pc, 16);
    PutLocation(symbols, pc, pc);
    g_text.WriteLine(fd);
}

void WriteRegisters(int fd, const CrashInfo& crash)
{
    struct Named {
        const char* name;
        int index;
    };
    static constexpr Named kLines[][5] = {
        { { "RAX", REG_RAX }, { "RBX", REG_RBX }, { "RCX", REG_RCX }, { "RDX", REG_RDX }, { "RSI", REG_RSI } },
        { { "RDI", REG_RDI }, { "RBP", REG_RBP }, { "RSP", REG_RSP }, { "RIP", REG_RIP }, { "FLG", REG_EFL } },
        { { "R8 ", REG_R8 }, { "R9 ", REG_R9 }, { "R10", REG_R10 }, { "R11", REG_R11 }, { nullptr, 0 } },
        { { "R12", REG_R12 }, { "R13", REG_R13 }, { "R14", REG_R14 }, { "R15", REG_R15 }, { nullptr, 0 } },
    };
    g_text.WriteLine(fd);
    for (const auto& line : kLines) {
        for (const Named& reg : line) {
            if (reg.name == nullptr)
                break;
            if (reg.index != line[0].index)
                g_text.Put("  ");
            g_text.Put(reg.name).Put("=").Hex(Register(crash, reg.index), 16);
        }
        g_text.WriteLine(fd);
    }
    const std::uint64_t segments = Register(crash, REG_CSGSFS);
    g_text.Put("CS=").Hex(segments & 0xFFFF, 4).Put("   FS=").Hex(segments >> 32 & 0xFFFF, 4);
    g_text.Put("  GS=").Hex(segments >> 16 & 0xFFFF, 4).Put("  CR2=").Hex(Register(crash, REG_CR2), 16);
    g_text.WriteLine(fd);
}

void WriteStack(int fd, const CrashInfo& crash, CrashSymbols* symbols)
{
    g_text.WriteLine(fd);
    g_text.Put(symbols != nullptr ? "Stack trace (libdw):" : "Stack trace (no symbols):");
    g_text.WriteLine(fd);

    // The walk began inside this handler; the crashed code starts at the faulting address.
    const std::uint64_t pc = Register(crash, REG_RIP);
    int first = 0;
    while (first < g_frameCount && reinterpret_cast<std::uint64_t>(g_frames[first]) != pc)
        ++first;
    const bool walked = first < g_frameCount;
    const int end = walked ? g_frameCount : 1;

    for (int i = walked ? first : 0; i < end; ++i) {
        const std::uint64_t address = walked ? reinterpret_cast<std::uint64_t>(g_frames[i]) : pc;
        if (address == 0)
            break;
        const Module module = FindModule(address);
        if (module.path == nullptr)
            break;
        g_text.Hex(CodeSegment(crash), 4).Put(":").Hex(address, 16).Put(" ").Put(BaseName(module.path));
        // A return address points after its call; the call's own line is the one just before.
        PutLocation(symbols, address, i == first ? address : address - 1);
        g_text.WriteLine(fd);
    }
    if (walked && g_frameCount == kMaxFrames) {
        g_text.Put("...");
        g_text.WriteLine(fd);
    }
}

void WriteFaultAndStack(int fd, const CrashInfo& crash, CrashSymbols* symbols)
{
    WriteFault(fd, crash, symbols);
    WriteRegisters(fd, crash);
    WriteStack(fd, crash, symbols);
}

void ResetCrashSignals()
{
    struct sigaction fallback {
    };
    fallback.sa_handler = SIG_DFL;
    for (int signal : kCrashSignals)
        sigaction(signal, &fallback, nullptr);
}

// The symbolised part, written by a forked child; false when the child did not finish.
bool WriteSymbolisedPart(int fd, const CrashInfo& crash)
{
    int done[2];
    if (pipe2(done, O_CLOEXEC) != 0)
        return false;
    const pid_t child = _Fork();
    if (child == 0) {
        // A fault in the child must end the child, not wait for a report in progress.
        ResetCrashSignals();
        close(done[0]);
        CrashSymbols symbols(g_state.debugPath);
        WriteFaultAndStack(fd, crash, &symbols);
        Text::Write(done[1], "1", 1);
        _exit(0);
    }
    close(done[1]);
    bool finished = false;
    if (child > 0) {
        pollfd ready { done[0], POLLIN, 0 };
        int polled = 0;
        do
            polled = poll(&ready, 1, kSymbolTimeoutMs);
        while (polled < 0 && errno == EINTR);
        char byte = 0;
        finished = polled > 0 && read(done[0], &byte, 1) == 1;
        if (!finished)
            kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    close(done[0]);
    return finished;
}

void StartReporter()
{
    const char* path = g_state.reporterPath;
    struct stat info {
    };
    if (path[0] == '\0' || stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, X_OK) != 0)
        return;
    // The handler runs with the crash signals blocked; the reporter must not inherit that.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    char* argv[] = { g_state.reporterPath, nullptr };
    pid_t reporter = 0;
    posix_spawn(&reporter, path, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
}

int SignalIndex(int signal)
{
    for (int i = 0; i < kCrashSignalCount; ++i)
        if (kCrashSignals[i] == signal)
            return i;
    return -1;
}

// After the report: a fault returns to the faulting instruction, which faults again into the
// disposition set here; a signal that was sent (abort, kill) is sent again.
void PassOn(int signal, const siginfo_t* info, bool toPrevious)
{
    struct sigaction action {
    };
    action.sa_handler = SIG_DFL;
    const int index = SignalIndex(signal);
    if (toPrevious && index >= 0)
        action = g_state.previous[index];
    sigaction(signal, &action, nullptr);
    if (info == nullptr || info->si_code <= 0) {
        sigset_t just;
        sigemptyset(&just);
        sigaddset(&just, signal);
        pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
        raise(signal);
    }
}

void CrashFilter(int signal, siginfo_t* info, void* context)
{
    const pid_t self = gettid();
    pid_t reporting = 0;
    if (!g_reportingThread.compare_exchange_strong(reporting, self)) {
        // Another thread is writing its report and will end the process; this one waits.
        if (reporting != self)
            for (;;)
                pause();
        PassOn(signal, info, false);
        return;
    }

    g_crash = CrashInfo {};
    g_crash.signal = signal;
    if (info != nullptr) {
        g_crash.code = info->si_code;
        g_crash.address = reinterpret_cast<std::uint64_t>(info->si_addr);
    }
    if (context != nullptr)
        memcpy(g_crash.registers, static_cast<ucontext_t*>(context)->uc_mcontext.gregs, sizeof(g_crash.registers));
    const std::uint64_t sp = Register(g_crash, REG_RSP);
    g_crash.stackOverflow = signal == SIGSEGV && g_crash.address + kStackOverflowReach >= sp
        && g_crash.address <= sp + kStackOverflowReach;

    if (g_crash.stackOverflow) {
        static const char kBanner[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
        Text::Write(STDERR_FILENO, kBanner, sizeof(kBanner) - 1);
        Text::Write(STDERR_FILENO, "EXCEPTION_STACK_OVERFLOW occurred\n", 34);
        Text::Write(STDERR_FILENO, kBanner, sizeof(kBanner) - 1);
    }

    const CrashCallback callback = g_state.callback;
    const int result = callback != nullptr ? callback(&g_crash) : 0;
    PassOn(signal, info, result == 0);
    g_reportingThread.store(0);
}

void PreparePaths()
{
    const ssize_t length = readlink("/proc/self/exe", g_state.exePath, sizeof(g_state.exePath) - 1);
    g_state.exePath[length > 0 ? length : 0] = '\0';

    char exeDirectory[PATH_MAX] {};
    memcpy(exeDirectory, g_state.exePath, sizeof(exeDirectory));
    if (char* slash = strrchr(exeDirectory, '/'))
        *slash = '\0';
    if (exeDirectory[0] != '\0') {
        strcpy(g_state.reporterPath, exeDirectory);
        strcat(g_state.reporterPath, "/bin/mb.dll");
    }

    char current[PATH_MAX] {};
    if (getcwd(current, sizeof(current)) == nullptr)
        current[0] = '\0';
    const size_t currentLength = strlen(current);
    // The module's own folder first (symbols built in or beside it), then the "dbg" folders of
    // the start-up directory and of the executable's, then the system's.
    strcpy(g_state.debugPath, ":.debug:");
    strcat(g_state.debugPath, current);
    if (currentLength == 0 || current[currentLength - 1] != '/')
        strcat(g_state.debugPath, "/");
    strcat(g_state.debugPath, "dbg:");
    strcat(g_state.debugPath, exeDirectory);
    strcat(g_state.debugPath, "/dbg:/usr/lib/debug");

    const time_t now = time(nullptr);
    tm local {};
    if (localtime_r(&now, &local) != nullptr)
        g_state.utcOffset = local.tm_gmtoff;
}

// Alternate signal stacks are per thread. The main thread's is never released: a crash during
// the exit's static destructors still needs it.
class SignalStack
{
public:
    bool Install()
    {
        if (m_memory != nullptr)
            return true;
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* memory = mmap(nullptr, kSignalStackSize + page, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        // A guard page below, so that running out of the signal stack faults instead of
        // writing over whatever lies beneath.
        mprotect(memory, page, PROT_NONE);
        stack_t stack {};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = kSignalStackSize;
        if (sigaltstack(&stack, &m_previous) != 0) {
            munmap(memory, kSignalStackSize + page);
            return false;
        }
        m_memory = memory;
        m_mapped_size = kSignalStackSize + page;
        return true;
    }

    ~SignalStack()
    {
        if (m_memory == nullptr || gettid() == getpid())
            return;
        sigaltstack(&m_previous, nullptr);
        munmap(m_memory, m_mapped_size);
    }

private:
    void* m_memory { nullptr };
    size_t m_mapped_size { 0 };
    stack_t m_previous {};
};

thread_local SignalStack t_signalStack;

struct AutoInstall {
    AutoInstall() { InstallCrashReport(); }
    ~AutoInstall() { UninstallCrashReport(); }
};

AutoInstall g_autoInstall;

} // namespace

bool InstallCrashReport()
{
    if (!g_state.prepared) {
        PreparePaths();
        // The first walk loads the unwinder, which must not happen inside the handler.
        void* warmUp[1];
        backtrace(warmUp, 1);
        g_state.prepared = true;
    }
    InstallCrashStack();
    return SetCrashCallback(WriteCrashReport);
}

void UninstallCrashReport()
{
    SetCrashCallback(nullptr);
}

bool SetCrashCallback(CrashCallback callback)
{
    if (callback != nullptr) {
        g_state.callback = callback;
        if (!g_state.installed) {
            struct sigaction action {
            };
            action.sa_sigaction = CrashFilter;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            // A second crash signal on the reporting thread then ends the process at once.
            sigemptyset(&action.sa_mask);
            for (int signal : kCrashSignals)
                sigaddset(&action.sa_mask, signal);
            for (int i = 0; i < kCrashSignalCount; ++i)
                sigaction(kCrashSignals[i], &action, &g_state.previous[i]);
            g_state.installed = true;
        }
    } else if (g_state.installed) {
        for (int i = 0; i < kCrashSignalCount; ++i)
            sigaction(kCrashSignals[i], &g_state.previous[i], nullptr);
        g_state.installed = false;
        g_state.callback = nullptr;
    }
    return true;
}

int WriteCrashReport(const CrashInfo* crash)
{
    g_frameCount = backtrace(g_frames, kMaxFrames);
    const int fd = open("crash.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        WriteDate(fd);
        WriteModules(fd);
        const off_t symbolsBegin = lseek(fd, 0, SEEK_CUR);
        if (!WriteSymbolisedPart(fd, *crash)) {
            if (ftruncate(fd, symbolsBegin) == 0)
                lseek(fd, symbolsBegin, SEEK_SET);
            WriteFaultAndStack(fd, *crash, nullptr);
        }
        close(fd);
    }
    // The program works in its own folder, which is seldom where it was started from.
    static char directory[PATH_MAX];
    if (getcwd(directory, sizeof(directory)) == nullptr)
        strcpy(directory, ".");
    g_text.Put(fd >= 0 ? "Crash report written to " : "Crash report could not be written to ")
        .Put(directory)
        .Put("/crash.txt")
        .WriteLine(STDERR_FILENO);
    StartReporter();
    return 1;
}

bool InstallCrashStack()
{
    return t_signalStack.Install();
}

const char* ExceptionName(std::uint32_t code)
{
    switch (code) {
    case 0x80000001:
        return "EXCEPTION_GUARD_PAGE";
    case 0x80000002:
        return "EXCEPTION_DATATYPE_MISALIGNMENT";
    case 0x80000003:
        return "EXCEPTION_BREAKPOINT";
    case 0x80000004:
        return "EXCEPTION_SINGLE_STEP";
    case 0xC0000005:
        return "EXCEPTION_ACCESS_VIOLATION";
    case 0xC0000006:
        return "EXCEPTION_IN_PAGE_ERROR";
    case 0xC0000008:
        return "EXCEPTION_INVALID_HANDLE";
    case 0xC000001D:
        return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case 0xC0000025:
        return "EXCEPTION_NONCONTINUABLE_EXCEPTION";
    case 0xC0000026:
        return "EXCEPTION_INVALID_DISPOSITION";
    case 0xC000008C:
        return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case 0xC000008D:
        return "EXCEPTION_FLT_DENORMAL_OPERAND";
    case 0xC000008E:
        return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
    case 0xC000008F:
        return "EXCEPTION_FLT_INEXACT_RESULT";
    case 0xC0000090:
        return "EXCEPTION_FLT_INVALID_OPERATION";
    case 0xC0000091:
        return "EXCEPTION_FLT_OVERFLOW";
    case 0xC0000092:
        return "EXCEPTION_FLT_STACK_CHECK";
    case 0xC0000093:
        return "EXCEPTION_FLT_UNDERFLOW";
    case 0xC0000094:
        return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case 0xC0000095:
        return "EXCEPTION_INT_OVERFLOW";
    case 0xC0000096:
        return "EXCEPTION_PRIV_INSTRUCTION";
    case 0xC00000FD:
        return "EXCEPTION_STACK_OVERFLOW";
    default:
        return nullptr;
    }
}

} // namespace platform
