#pragma once

// The single-instance guard: a named lock that the first process holds for its lifetime.
// It is a file in the per-user folder held with an advisory lock, so it vanishes with the
// process however that ends. When that file cannot be opened or locked (a read-only folder, a
// folder in its place) the guard falls back to a lock the system always offers: an abstract
// socket name of this user, else a lock file under $XDG_RUNTIME_DIR.

#include <string>

namespace platform {

struct InstanceLock {
    int fd { -1 };
    bool alreadyExists { false };
    // Why the lock file was not used, for the log; empty when it was.
    std::string problem;
};

// Takes the lock of this name; alreadyExists tells that another process holds it.
InstanceLock CreateInstanceLock(const std::string& name);
void CloseInstanceLock(InstanceLock& lock);

// $XDG_DATA_HOME when it is an absolute path, or ~/.local/share: where per-user application
// data lives.
std::string UserDataRoot();

} // namespace platform
