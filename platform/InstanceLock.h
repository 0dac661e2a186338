#pragma once

// The single-instance guard: a named lock that the first process holds for its lifetime.
// It is a file in the per-user folder held with an advisory lock, so it vanishes with the
// process however that ends.

#include <string>

namespace platform {

struct InstanceLock {
    int fd { -1 };
    bool alreadyExists { false };
};

// Takes the lock of this name; alreadyExists tells that another process holds it.
InstanceLock CreateInstanceLock(const std::string& name);
void CloseInstanceLock(InstanceLock& lock);

// $XDG_DATA_HOME when it is an absolute path, or ~/.local/share: where per-user application
// data lives.
std::string UserDataRoot();

} // namespace platform
