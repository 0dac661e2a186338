#pragma once

// Signals that ask the program to end. SIGTERM and SIGINT already become the quit message once
// the message queue runs; a closed terminal (SIGHUP) and SIGQUIT are turned into SIGTERM, so
// they too end the program through its shutdown and saves rather than on the spot. SIGPIPE is
// ignored: a write to a closed pipe or socket fails with an error the writer handles instead of
// killing the process.
namespace platform {

// Call once the message queue has started. Idempotent.
void ForwardQuitSignals();

} // namespace platform
