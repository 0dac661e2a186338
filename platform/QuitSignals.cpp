/*
 * Sets process-wide signal handling so that different quit signals end up on the SIGTERM path.
 */
#include "platform/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

void ForwardAsTermination(int)
{
    // The handler may interrupt code about to read errno, so the value from kill must not remain
    // there.
    const int saved = errno;
    kill(getpid(), SIGTERM);
    errno = saved;
}

} // namespace

void ForwardQuitSignals()
{
    struct sigaction forward {
    };
    forward.sa_handler = &ForwardAsTermination;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &forward, nullptr);
    sigaction(SIGQUIT, &forward, nullptr);

    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

} // namespace platform
