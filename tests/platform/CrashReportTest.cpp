/*
 * Crashes real processes in several ways and checks what the crash handler leaves behind: the
 * signal that ends the process, the text of crash.txt, and the start of the reporter program.
 * MakeCrasher prepares the copied binary, RunCrash forks and executes it with the case name in an
 * environment variable, and CrashReportChild looks that name up and crashes. The parent then reads
 * the report and the captured output from the run's directory. A last test checks that threads
 * give back their signal stacks.
 */
#include "platform/CrashReport.h"

#include "tests/support/TestEnvironment.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Each crash runs in a copy of this test binary, started in a fresh current directory with the
// disabled test below selected: a real process from exec, with the handler installed by the
// static initialiser alone, and a folder of its own where the reporter may or may not be.

namespace {

// Volatile keeps the compiler from working out the null address or the zero divisor in advance,
// and from dropping a division whose result nobody reads.
volatile int g_zero = 0;
volatile int g_seven = 7;
volatile int g_quotient = 0;

// Without inlining, each function keeps a frame of its own for the stack trace to name. Without
// the sanitizer checks, the fault reaches the crash handler instead of being reported by the
// sanitizer first.
#define ORV_CRASHER __attribute__((noinline, no_sanitize("address", "undefined")))

ORV_CRASHER void WriteThroughNull()
{
    *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(g_zero)) = 1;
}

// Each call takes at least the 256 bytes of frame, so a stack of 8 MiB is used up within 32768
// calls. Reading frame[0] after the inner call prevents a tail call, which could turn the
// recursion into a loop that needs no stack. The exit is never taken, since g_zero stays 0, but
// the compiler cannot know that.
ORV_CRASHER int RecurseForever(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth < 0 && g_zero != 0)
        return 0;
    return RecurseForever(depth + 1) + frame[0];
}

ORV_CRASHER void CallAbort()
{
    std::abort();
}

ORV_CRASHER void DivideByZero()
{
    // Not 1 / x: the compiler turns that into a comparison and never divides.
    g_quotient = g_seven / g_zero;
}

ORV_CRASHER void WriteThroughNullOnThread()
{
    std::thread worker([] {
        // An alternate signal stack belongs to a single thread, so the worker has to install its
        // own before it crashes.
        platform::InstallCrashStack();
        WriteThroughNull();
    });
    worker.join();
}

struct CrashCase {
    // Also the value of the environment variable, part of the directory name and the suffix of the
    // test name. GoogleTest wants that suffix unique and made of letters, digits and underscores.
    const char* name;
    void (*crash)();
    int signal;
    const char* fault;    // what the fault line names
    const char* function; // a function the stack trace must show
};

// GoogleTest finds this by its name and argument type, and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const CrashCase& crashCase, std::ostream* out)
{
    *out << crashCase.name;
}

// A null write and a stack overflow both end in SIGSEGV, so only the fault name tells whether the
// handler kept them apart.
const CrashCase kCases[] = {
    { "null_write", WriteThroughNull, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION", "WriteThroughNull" },
    { "stack_overflow", [] { RecurseForever(0); }, SIGSEGV, "EXCEPTION_STACK_OVERFLOW", "RecurseForever" },
    { "abort", CallAbort, SIGABRT, "SIGABRT (Aborted)", "CallAbort" },
    { "second_thread", WriteThroughNullOnThread, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION", "WriteThroughNull" },
    { "divide_by_zero", DivideByZero, SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO", "DivideByZero" },
};

const char* const kCaseVariable = "ORV_CRASH_CASE";

enum class Reporter { Installed, Missing, NotExecutable };

// A copy of this binary in a folder of its own, with or without a reporter beside it.
std::string MakeCrasher(Reporter reporter)
{
    const std::string folder = testsupport::MakeTempDir("crasher");
    const std::string exe = folder + "/crasher";
    std::filesystem::copy_file("/proc/self/exe", exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    if (reporter != Reporter::Missing) {
        const std::string script = folder + "/bin/mb.dll";
        // The script writes to its current directory, which it takes over from the crasher. The
        // marker therefore appears in the directory of the run, not beside the script.
        testsupport::WriteFile(script, "#!/bin/sh\necho started > reporter-started\n");
        std::filesystem::permissions(script,
            reporter == Reporter::Installed ? std::filesystem::perms::owner_all
                                            : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    return exe;
}

// The status is the raw value from waitpid and means something only if ended is true. An empty
// report stands for a missing crash.txt too.
struct CrashRun {
    bool ended { false };
    int status { 0 };
    std::string report;
    std::string output;
};

// Runs one crash case in `directory` and waits for the crasher to end, killing it after a
// minute: a report that hangs is a failure, not a slow test.
CrashRun RunCrash(const std::string& exe, const std::string& directory, const char* name)
{
    const std::string outputPath = directory + "/output.txt";
    const pid_t child = fork();
    if (child == 0) {
        // The child leaves through _exit, so it neither runs the exit handlers nor flushes the
        // buffers copied from the parent. Codes 100 and 101 tell a failed chdir from a failed
        // exec.
        if (chdir(directory.c_str()) != 0)
            _exit(100);
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        setenv(kCaseVariable, name, 1);
        // The crasher's own temporary root then lies below ours and goes with it.
        setenv("TMPDIR", directory.c_str(), 1);
        execl(exe.c_str(), exe.c_str(), "--gtest_filter=CrashReportChild.DISABLED_Crash",
            "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(101);
    }
    CrashRun run;
    // 6000 polls of 10 ms make the minute. WNOHANG returns 0 while the child still runs.
    for (int waited = 0; waited < 60000 && !run.ended; waited += 10) {
        if (waitpid(child, &run.status, WNOHANG) == child)
            run.ended = true;
        else
            usleep(10000);
    }
    if (!run.ended) {
        kill(child, SIGKILL);
        // Collects the killed child so that no zombie remains. Its status is dropped, and ended
        // stays false for the caller to test.
        waitpid(child, nullptr, 0);
    }
    if (std::filesystem::exists(directory + "/crash.txt"))
        run.report = testsupport::ReadFile(directory + "/crash.txt");
    if (std::filesystem::exists(outputPath))
        run.output = testsupport::ReadFile(outputPath);
    return run;
}

// Blank lines are kept as empty strings, and a final newline adds no extra line: "a\n\nb\n" gives
// a, an empty string and b.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The reporter is a process of its own and may write its marker after the crasher has been
// collected, hence up to 500 looks 20 ms apart, ten seconds in all.
bool WaitForFile(const std::string& path)
{
    for (int waited = 0; waited < 10000; waited += 20) {
        if (std::filesystem::exists(path))
            return true;
        usleep(20000);
    }
    return false;
}

class CrashReportTest : public testing::TestWithParam<CrashCase>
{
protected:
    // One copy of the binary serves all the cases; what differs between them is the directory each
    // one runs in.
    static void SetUpTestSuite() { s_crasher = MakeCrasher(Reporter::Installed); }
    static inline std::string s_crasher;
};

} // namespace

TEST(CrashReportChild, DISABLED_Crash)
{
    const char* name = std::getenv(kCaseVariable);
    if (name == nullptr)
        GTEST_SKIP() << "only run as a crasher by CrashReportTest";
    for (const CrashCase& crashCase : kCases)
        if (std::strcmp(crashCase.name, name) == 0)
            crashCase.crash();
    // Reached when no name matches, and also when a crash function returns. Either way the child
    // exits normally, which the parent's check for a signal rejects.
    FAIL() << "no crash case " << name;
}

TEST_P(CrashReportTest, CrashWritesReportAndStartsReporter)
{
    const CrashCase& crashCase = GetParam();
    const std::string directory = testsupport::MakeTempDir(crashCase.name);
    const CrashRun run = RunCrash(s_crasher, directory, crashCase.name);

    ASSERT_TRUE(run.ended) << "the crasher hung\n" << run.output;
    // The handler must still let the signal end the process; an ordinary exit, even with a failure
    // code, is not enough.
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status << "\n" << run.output;
    EXPECT_EQ(WTERMSIG(run.status), crashCase.signal);
    ASSERT_FALSE(run.report.empty()) << run.output;

    const std::vector<std::string> lines = Lines(run.report);
    ASSERT_GE(lines.size(), 10u) << run.report;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Date: \d\d-\d\d-\d\d \d\d:\d\d:\d\d)"))) << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("   0x[0-9A-F]{16} - " + s_crasher))) << lines[2];

    const std::string fault = std::string("crasher caused an ") + crashCase.fault + " in module ";
    EXPECT_NE(run.report.find("\n\n" + fault), std::string::npos) << run.report;
    for (const char* reg : { "RAX=", "RSP=", "RIP=", "FLG=", "R15=", "CS=" })
        EXPECT_NE(run.report.find(reg), std::string::npos) << reg;

    const size_t stack = run.report.find("\nStack trace (libdw):\n");
    ASSERT_NE(stack, std::string::npos) << run.report;
    // 22 is the length of the heading searched for above, both newlines included.
    const std::vector<std::string> frames = Lines(run.report.substr(stack + 22));
    // Matters most for the stack overflow, where an unlimited walk would list thousands of equal
    // frames.
    EXPECT_LE(frames.size(), 65u) << "the walk is not capped";
    bool named = false;
    // Function and source line have to stand in the same frame line; finding them in two different
    // frames does not count.
    for (const std::string& frame : frames)
        named = named
            || (frame.find(crashCase.function) != std::string::npos
                && frame.find("CrashReportTest.cpp, line ") != std::string::npos);
    EXPECT_TRUE(named) << "no frame names " << crashCase.function << " with its line\n" << run.report;

    EXPECT_TRUE(WaitForFile(directory + "/reporter-started")) << "the reporter was not started";
    // The report lands in the folder the program works in; the terminal says which.
    const std::string written
        = "Crash report written to " + std::filesystem::canonical(directory).string() + "/crash.txt\n";
    EXPECT_NE(run.output.find(written), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST(CrashReportReporter, MissingOrNonExecutableReporterChangesNothing)
{
    for (Reporter reporter : { Reporter::Missing, Reporter::NotExecutable }) {
        const std::string directory = testsupport::MakeTempDir("no-reporter");
        const CrashRun run = RunCrash(MakeCrasher(reporter), directory, "null_write");
        ASSERT_TRUE(run.ended) << run.output;
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.output;
        EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
        EXPECT_NE(run.report.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << run.report;
        EXPECT_NE(run.report.find("WriteThroughNull"), std::string::npos) << run.report;
        // There is no event to wait for when nothing should happen, so a reporter started by
        // mistake gets 200 ms to leave its marker.
        usleep(200000);
        EXPECT_FALSE(std::filesystem::exists(directory + "/reporter-started"));
    }
}

namespace {

// Skips the seven characters of the label; stol then passes over the blanks and stops before the
// unit, so "VmSize: 12345 kB" gives 12345. Without such a line the result is 0.
long VirtualMemoryKiB()
{
    std::istringstream status(testsupport::ReadFile("/proc/self/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return 0;
}

} // namespace

TEST(CrashReportStack, EndedThreadsReleaseTheirSignalStacks)
{
    const auto runThreads = [] {
        for (int i = 0; i < 100; ++i) {
            bool installed = false;
            // Each thread is joined before the next starts, so only one is alive at a time and any
            // growth comes from ended ones. The flag is checked out here because a fatal assertion
            // merely returns from the function it stands in.
            std::thread([&installed] { installed = platform::InstallCrashStack(); }).join();
            ASSERT_TRUE(installed);
        }
    };
    runThreads(); // the allocator's and the thread library's caches settle here
    const long before = VirtualMemoryKiB();
    // At over half a MiB per stack, the limit of 8 MiB is passed once about 16 of the hundred are
    // kept, while small changes in the caches still fit.
    runThreads();
    // A hundred kept signal stacks would be over 50 MiB.
    EXPECT_LT(VirtualMemoryKiB() - before, 8 * 1024);
}
