#include "platform/InstanceLock.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

namespace {

// True when the file could be opened and locked (by this process or another one).
bool LockFile(const std::string& path, InstanceLock& lock)
{
    lock.fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock.fd < 0)
        return false;
    if (flock(lock.fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno == EWOULDBLOCK) {
        lock.alreadyExists = true;
        return true;
    }
    const int error = errno;
    close(lock.fd);
    lock.fd = -1;
    errno = error;
    return false;
}

// A name in the abstract socket namespace: no file, nothing to create, released when the
// process ends however it ends. It stands for the lock file's path, so that copies with
// different per-user folders keep apart as they do with the file.
bool LockAbstractName(const std::string& path, InstanceLock& lock)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::string abstract
        = "orvalesca2-" + std::to_string(getuid()) + "-" + std::to_string(std::hash<std::string> {}(path));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(abstract.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, abstract.data(), length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
        lock.fd = fd;
        return true;
    }
    const int error = errno;
    close(fd);
    if (error == EADDRINUSE) {
        lock.alreadyExists = true;
        return true;
    }
    return false;
}

} // namespace

InstanceLock CreateInstanceLock(const std::string& name)
{
    InstanceLock lock;
    const std::string folder = UserDataRoot() + "/Halvernox Play/orvalesca2";
    MakeDirectories(folder);
    const std::string path = folder + "/" + FileNameOf(name);
    if (LockFile(path, lock))
        return lock;
    // Without a lock a second copy would empty the running one's log and save over its files.
    lock.problem = "The instance lock " + path + " cannot be used (" + std::strerror(errno) + ")";
    if (LockAbstractName(path, lock)) {
        lock.problem += "; an abstract socket name guards the single instance instead";
        return lock;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && LockFile(std::string(runtime) + "/orvalesca2-" + FileNameOf(name), lock)) {
        lock.problem += "; a lock under $XDG_RUNTIME_DIR guards the single instance instead";
        return lock;
    }
    lock.problem += "; no other lock could be taken either, so a second copy is not kept out";
    return lock;
}

void CloseInstanceLock(InstanceLock& lock)
{
    if (lock.fd >= 0)
        close(lock.fd);
    lock.fd = -1;
}

} // namespace platform
