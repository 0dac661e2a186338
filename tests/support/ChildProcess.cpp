/*
 * Runs a program through fork and exec, polls for its end and kills it if the object goes first.
 * The child branch of the constructor never returns: it becomes the new program or leaves through
 * _exit. Once m_reaped is set no signal is sent, because the system may have given the id to
 * another process.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args, const std::string& workDir,
    const std::vector<std::string>& env, const std::string& stderrPath)
{
    m_pid = fork();
    if (m_pid == 0) {
        // Exit code 126 means the set-up before exec failed, 127 that exec itself did.
        if (chdir(workDir.c_str()) != 0)
            _exit(126);
        if (!stderrPath.empty()) {
            const int output = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (output < 0 || dup2(output, STDERR_FILENO) < 0)
                _exit(126);
            close(output);
        }
        // putenv keeps the pointer instead of copying, which works because env lives until exec.
        for (const std::string& entry : env)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    // After a failed fork m_pid is -1, which kill would take as every process it may signal.
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ChildProcess::Wait(int timeoutMs, int& exitCode)
{
    if (m_pid <= 0)
        return false;
    // The first poll comes before any sleep, so a timeout of 0 still checks once.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_reaped = true;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        timespec ts { 0, 10 * 1000000L };
        nanosleep(&ts, nullptr);
    }
    return false;
}

void ChildProcess::Signal(int signal)
{
    if (m_pid > 0 && !m_reaped)
        kill(m_pid, signal);
}

pid_t EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace testsupport
