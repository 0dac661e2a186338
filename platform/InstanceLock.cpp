#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void MakeDirectories(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// The lock's name may hold any character of a window class name; only '/' is not a file name.
std::string FileNameOf(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c == '/')
            c = '_';
    return out + ".lock";
}

} // namespace

std::string UserDataRoot()
{
    // Only an absolute folder counts: the program changes its current directory at start-up,
    // and a relative one would then name another folder than the one the lock and the
    // configuration were found in.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.local/share";
}

InstanceLock CreateInstanceLock(const std::string& name)
{
    InstanceLock lock;
    const std::string folder = UserDataRoot() + "/Halvernox Play/orvalesca2";
    MakeDirectories(folder);
    lock.fd = open((folder + "/" + FileNameOf(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd < 0)
        return lock;
    if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        lock.alreadyExists = true;
    return lock;
}

void CloseInstanceLock(InstanceLock& lock)
{
    if (lock.fd >= 0)
        close(lock.fd);
    lock.fd = -1;
}

} // namespace platform
