#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The real executable started as a separate process, for tests of the program as a whole.
class ChildProcess
{
public:
    // Starts `path` with `args` in `workDir`, with `env` entries (NAME=value) added to the
    // test's own environment; with `stderrPath`, its standard error goes into that file.
    ChildProcess(const std::string& path, const std::vector<std::string>& args, const std::string& workDir,
        const std::vector<std::string>& env, const std::string& stderrPath = {});
    ~ChildProcess();

    // Waits up to `timeoutMs`; true when the process ended, its exit code in `exitCode`
    // (128 + signal number when a signal ended it).
    bool Wait(int timeoutMs, int& exitCode);
    void Signal(int signal);
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid { -1 };
    bool m_reaped { false };
};

// The id of a process that has ended and been reaped: one no running process has (unless the
// system hands it out again meanwhile), as a killed program leaves in its temporaries' names.
pid_t EndedProcessId();

} // namespace testsupport
