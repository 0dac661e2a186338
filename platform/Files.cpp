/*
 * Offers desktop-style file calls, with backslash paths and a last-error code kept per thread, on
 * top of POSIX. Paths coming in pass through ToNativePath, and full paths going out pass through
 * FromNativePath. A failing call answers with false, null, an empty string or an invalid value and
 * leaves the reason for GetLastError; many calls leave that code alone when they succeed, so it
 * means something only after a failure. Searches collect their whole result in FindFirstFile, hand
 * it out through FindNextFile and end with FindClose. SaveFileAtomically and
 * RemoveStaleTemporaries depend on one naming pattern for temporary files, so the two must change
 * together.
 */
#include "platform/Files.h"

#include "platform/InstanceLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

// A search is a snapshot: files created or deleted after FindFirstFile do not change what
// FindNextFile returns. The caller owns the object until FindClose.
struct FindSearch {
    std::vector<FindData> entries;
    // Index of the entry to hand out next; the search is used up once it equals the number of
    // entries.
    std::size_t next { 0 };
};

namespace {

// One code per thread, so a failure on one thread cannot overwrite the reason another is about to
// read.
thread_local std::uint32_t t_lastError = ERROR_SUCCESS;

void SetErrorFromErrno(int error)
{
    t_lastError = ErrorFromErrno(error);
}

// Works on the text alone: "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." so the result
// can always be opened as a folder.
std::string ParentOf(const std::string& nativePath)
{
    const std::size_t slash = nativePath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : nativePath.substr(0, slash);
}

// Follows links, so a link to a folder counts as one; a path that cannot be examined counts as no
// folder.
bool IsFolder(const std::string& nativePath)
{
    struct stat info {
    };
    return stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file in an existing folder and a missing folder are told apart, as callers of
// the desktop API see them.
void SetOpenError(int error, const std::string& nativePath)
{
    if (error == ENOENT && !IsFolder(ParentOf(nativePath))) {
        t_lastError = ERROR_PATH_NOT_FOUND;
        return;
    }
    SetErrorFromErrno(error);
}

bool HasWildcard(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

// Appends the matching entries to `out` and sorts it by name. The last error is written only when
// the folder cannot be opened; an empty result from a readable folder leaves it as the caller set
// it.
void ListFolder(const std::string& folder, const std::string& wildcard, std::vector<FindData>& out)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        // ENOENT here speaks of the folder itself, so it becomes "path not found" and not the
        // "file not found" of the general table.
        t_lastError = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
        return;
    }
    // On the desktop "*.*" means every name, but fnmatch would demand a dot and miss a file called
    // "README".
    const bool everything = wildcard == "*" || wildcard == "*.*";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (!everything && fnmatch(wildcard.c_str(), name.c_str(), 0) != 0) {
            continue;
        }
        // The entry's type comes with it on most file systems; only links and entries of an
        // unknown type cost a look at the file itself (a folder scan at start-up meets
        // hundreds of entries).
        if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
            out.push_back(FindData { name, entry->d_type == DT_DIR });
            continue;
        }
        const std::string full = folder + "/" + name;
        struct stat info {
        };
        // The entry may have vanished since readdir returned it; it is left out and the scan goes
        // on.
        if (lstat(full.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            // A dangling link is nothing to open, and a linked folder could lead a scan back
            // into itself.
            if (stat(full.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
                continue;
            }
        }
        // For a link, `info` now describes its target, so a link to a file is listed as a file
        // under the link's own name.
        out.push_back(FindData { name, S_ISDIR(info.st_mode) });
    }
    closedir(dir);
    // readdir promises no order; sorting by byte value makes repeated scans of the same folder
    // agree.
    std::sort(out.begin(), out.end(), [](const FindData& a, const FindData& b) { return a.name < b.name; });
}

} // namespace

std::uint32_t GetLastError()
{
    return t_lastError;
}

void SetLastError(std::uint32_t code)
{
    t_lastError = code;
}

// Many errno values share one code, so the mapping cannot be reversed. Callers for whom an errno
// means something narrower, such as CreateDirectory, translate that case before coming here.
std::uint32_t ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    // Opening a folder for writing fails with EISDIR; this gives the same code CreateFile sets
    // itself when a folder was opened for reading.
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Turns backslashes into slashes and folds each run of separators into one, so "data\\maps//a"
// becomes "data/maps/a". Letter case is left as it is.
std::string ToNativePath(const std::string& path)
{
    std::string native;
    native.reserve(path.size());
    for (char c : path) {
        if (c == '\\') {
            c = '/';
        }
        if (c == '/' && !native.empty() && native.back() == '/') {
            continue;
        }
        native.push_back(c);
    }
    return native;
}

std::string FromNativePath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

// Returns a descriptor the caller must pass to CloseHandle, or INVALID_FILE_HANDLE. `share` has no
// effect: opening a file here never locks others out.
FileHandle CreateFile(const std::string& path, std::uint32_t access, std::uint32_t share, FileCreation creation)
{
    (void)share;
    const std::string native = ToNativePath(path);
    // Close-on-exec keeps the descriptor from leaking into programs this process starts.
    int flags = O_CLOEXEC;
    const bool reads = (access & (GENERIC_READ | GENERIC_EXECUTE)) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    // Access without any read or write bit still opens the file for reading, since O_RDONLY is the
    // fallback.
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        // O_EXCL makes the existence test and the creation one step, so of two callers racing for
        // a name only one succeeds.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case OPEN_EXISTING:
        break;
    default:
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_FILE_HANDLE;
    }
    int fd = -1;
    do {
        // The mode is the upper limit for a new file; the process's umask takes bits away from it.
        fd = open(native.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetOpenError(errno, native);
        return INVALID_FILE_HANDLE;
    }
    struct stat info {
    };
    // Linux lets a folder be opened read-only, so without this test the caller would get a handle
    // whose reads all fail.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        t_lastError = ERROR_ACCESS_DENIED;
        return INVALID_FILE_HANDLE;
    }
    t_lastError = ERROR_SUCCESS;
    return fd;
}

bool CloseHandle(FileHandle file)
{
    // Descriptor 0 is a valid one, so only negative values are refused.
    if (file < 0) {
        t_lastError = ERROR_INVALID_HANDLE;
        return false;
    }
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    if (close(file) != 0 && errno != EINTR) {
        SetErrorFromErrno(errno);
        return false;
    }
    return true;
}

namespace {

// Repeats `call(destination, count, done)` until every byte has come, the file ends or an
// error is reported.
template <class Call>
bool ReadWhole(void* buffer, std::uint32_t bytes, std::uint32_t* read, Call call)
{
    std::uint32_t done = 0;
    bool ok = true;
    while (done < bytes) {
        // `done` is handed over as well because a positioned read has to work out its own offset
        // for each round.
        const ssize_t r = call(static_cast<char*>(buffer) + done, bytes - done, done);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            SetErrorFromErrno(errno);
            ok = false;
            break;
        }
        if (r == 0) {
            break;
        }
        done += static_cast<std::uint32_t>(r);
    }
    if (read != nullptr) {
        *read = done;
    }
    return ok;
}

} // namespace

bool ReadFile(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t* read)
{
    return ReadWhole(
        buffer, bytes, read, [file](char* to, std::uint32_t count, std::uint32_t) { return ::read(file, to, count); });
}

// pread leaves the file position alone, so this can be mixed with ReadFile and SetFilePointer
// without disturbing them.
bool ReadFileAt(FileHandle file, std::uint32_t offset, void* buffer, std::uint32_t bytes, std::uint32_t* read)
{
    return ReadWhole(buffer, bytes, read, [file, offset](char* to, std::uint32_t count, std::uint32_t done) {
        // The sum is made in off_t, so an offset near the top of the 32-bit range does not wrap
        // round as `done` grows.
        return ::pread(file, to, count, off_t { offset } + done);
    });
}

// Goes on after partial writes until all bytes are out. On failure `written` holds what reached
// the file before the error, so the file may be partly changed.
bool WriteFile(FileHandle file, const void* buffer, std::uint32_t bytes, std::uint32_t* written)
{
    std::uint32_t done = 0;
    bool ok = true;
    while (done < bytes) {
        const ssize_t w = ::write(file, static_cast<const char*>(buffer) + done, bytes - done);
        if (w < 0 && errno == EINTR) {
            continue;
        }
        if (w <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk; looping on
            // it might never end.
            SetErrorFromErrno(w < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        done += static_cast<std::uint32_t>(w);
    }
    if (written != nullptr) {
        *written = done;
    }
    return ok;
}

// Works out the absolute target first and seeks there: with FILE_END, a size of 100 and a distance
// of -20 the position becomes 80. A target past the end is allowed and does not grow the file by
// itself.
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, MoveMethod method)
{
    off_t base = 0;
    if (method == FILE_CURRENT) {
        base = lseek(file, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat info {
        };
        base = fstat(file, &info) == 0 ? info.st_size : -1;
    } else if (method != FILE_BEGIN) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    // Only a failed lseek or fstat gives a negative base, so errno still holds its reason.
    if (base < 0) {
        SetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t target = base + distance;
    // Tested before the seek because lseek would answer EINVAL, which maps to the less exact
    // "invalid parameter".
    if (target < 0) {
        t_lastError = ERROR_NEGATIVE_SEEK;
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(file, target, SEEK_SET) < 0) {
        SetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    return static_cast<std::uint32_t>(target);
}

// Cuts the file at the current position, or extends it with zero bytes when the position lies past
// the end. The position itself does not move.
bool SetEndOfFile(FileHandle file)
{
    const off_t position = lseek(file, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file, position) != 0) {
        SetErrorFromErrno(errno);
        return false;
    }
    return true;
}

std::uint32_t GetFileSize(FileHandle file)
{
    struct stat info {
    };
    if (fstat(file, &info) != 0) {
        SetErrorFromErrno(errno);
        return 0xFFFFFFFF;
    }
    return static_cast<std::uint32_t>(info.st_size);
}

// Takes a folder with a wildcard in its last part, or one plain name. Null means nothing was
// found, and there is then nothing to close.
FindSearch* FindFirstFile(const std::string& pattern, FindData& found)
{
    std::string native = ToNativePath(pattern);
    // A trailing separator would leave the last part empty, so "maps/" is looked up as "maps"; the
    // root "/" is kept whole.
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    const std::size_t slash = native.find_last_of('/');
    const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);

    auto* search = new FindSearch;
    // Set ahead of the lookup: a readable folder without a match keeps this code, while ListFolder
    // and SetOpenError replace it with a closer reason.
    t_lastError = ERROR_FILE_NOT_FOUND;
    if (HasWildcard(last)) {
        ListFolder(ParentOf(native), last, search->entries);
    } else if (!native.empty()) {
        // A bare path names the entry itself; a link is followed here, since the caller asked
        // for this very name.
        struct stat info {
        };
        if (stat(native.c_str(), &info) == 0) {
            search->entries.push_back(FindData { last, S_ISDIR(info.st_mode) });
        } else {
            SetOpenError(errno, native);
        }
    }
    if (search->entries.empty()) {
        delete search;
        return nullptr;
    }
    t_lastError = ERROR_SUCCESS;
    found = search->entries[search->next++];
    return search;
}

bool FindNextFile(FindSearch* search, FindData& found)
{
    if (search == nullptr || search->next >= search->entries.size()) {
        t_lastError = ERROR_NO_MORE_FILES;
        return false;
    }
    found = search->entries[search->next++];
    return true;
}

void FindClose(FindSearch* search)
{
    delete search;
}

bool SetCurrentDirectory(const std::string& path)
{
    if (chdir(ToNativePath(path).c_str()) != 0) {
        SetErrorFromErrno(errno);
        return false;
    }
    return true;
}

// getcwd reports ERANGE when the buffer is too small, so it doubles from 512 until the path fits;
// another error gives an empty string.
std::string GetCurrentDirectory()
{
    std::vector<char> buffer(512);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            SetErrorFromErrno(errno);
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return FromNativePath(buffer.data());
}

bool CreateDirectory(const std::string& path)
{
    if (mkdir(ToNativePath(path).c_str(), 0777) != 0) {
        // mkdir's ENOENT means the parent is missing, as only the last folder of the path is
        // created.
        t_lastError = errno == EEXIST ? ERROR_ALREADY_EXISTS
            : errno == ENOENT         ? ERROR_PATH_NOT_FOUND
                                      : ErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path)
{
    if (unlink(ToNativePath(path).c_str()) != 0) {
        SetErrorFromErrno(errno);
        return false;
    }
    return true;
}

std::string GetModuleFileName()
{
    std::vector<char> buffer(512);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            SetErrorFromErrno(errno);
            return {};
        }
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may hold a shortened path and is retried at twice the size.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return FromNativePath(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetAppDataFolder()
{
    return FromNativePath(UserDataRoot());
}

namespace {

// The file a chain of symbolic links ends at, which need not exist yet; the path itself when it
// is no link, or when the chain loops or is too long to follow.
std::string FollowLinks(const std::string& nativePath)
{
    std::string current = nativePath;
    for (int hop = 0; hop < 40; ++hop) {
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        // Failure is the normal way out: the path is no link, or does not exist yet.
        if (length < 0) {
            return current;
        }
        const std::string target(buffer.data(), static_cast<std::size_t>(length));
        // A relative target counts from the folder holding the link: "/a/b" pointing to "c" leads
        // to "/a/c".
        current = target.front() == '/' ? target : ParentOf(current) + "/" + target;
    }
    return nativePath;
}

// "<name>.<pid>.<n>.tmp" with a non-empty name: the process id, or 0 for another name.
pid_t TemporaryOwner(const std::string& name)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    std::size_t end = name.size() - suffix.size();
    std::uint64_t fields[2] {};
    // Reads the numbers from right to left. In "save.dat.1234.0.tmp" the first round takes 0, the
    // counter, and the second takes 1234, the process id, leaving "save.dat" as the name.
    for (std::uint64_t& field : fields) {
        const std::size_t dot = name.rfind('.', end - 1);
        // Refuses a missing dot, an empty name before the dot, an empty number and one of more
        // than ten digits; that limit keeps the sum far from overflowing.
        if (dot == std::string::npos || dot == 0 || dot + 1 == end || end - dot > 11) {
            return 0;
        }
        for (std::size_t i = dot + 1; i < end; ++i) {
            if (name[i] < '0' || name[i] > '9') {
                return 0;
            }
            field = field * 10 + static_cast<std::uint64_t>(name[i] - '0');
        }
        end = dot;
    }
    const std::uint64_t pid = fields[1];
    // Process id 0 must not get through, since kill would take it to mean the caller's whole
    // process group.
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

} // namespace

// Deletes the temporaries of SaveFileAtomically whose process is gone and returns the paths really
// deleted. A file that cannot be deleted is passed over without a report.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder)
{
    std::vector<std::string> removed;
    const std::string native = ToNativePath(folder);
    std::vector<FindData> entries;
    ListFolder(native, "*.tmp", entries);
    for (const FindData& entry : entries) {
        const pid_t owner = TemporaryOwner(entry.name);
        // A process that still runs (or one this user may not signal) may be writing it now.
        if (entry.isDirectory || owner == 0 || kill(owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        const std::string path = native + "/" + entry.name;
        if (unlink(path.c_str()) == 0) {
            removed.push_back(FromNativePath(path));
        }
    }
    return removed;
}

// Writes a temporary beside the target, flushes it and renames it over the target, so a reader
// sees either the old content or the new. On failure the temporary is removed and the old file
// stays.
bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    static std::atomic<unsigned> s_counter { 0 };
    // Renaming over a link would replace the link itself, and its target would stop
    // receiving saves.
    const std::string target = FollowLinks(ToNativePath(path));
    // The temporary shares the target's folder because rename cannot cross file systems. The
    // process id separates processes and the counter separates saves within one; TemporaryOwner
    // parses exactly this form.
    const std::string temporary
        = target + "." + std::to_string(getpid()) + "." + std::to_string(s_counter.fetch_add(1)) + ".tmp";

    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        SetOpenError(errno, temporary);
        return false;
    }
    // The new file takes the permissions the player gave the old one.
    struct stat old {
    };
    if (stat(target.c_str(), &old) == 0) {
        // The mask keeps the permission bits and drops the file type that st_mode also carries.
        fchmod(fd, old.st_mode & 07777);
    }

    int error = 0;
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size && error == 0) {
        const ssize_t w = ::write(fd, bytes + done, size - done);
        if (w < 0 && errno == EINTR) {
            continue;
        }
        if (w <= 0) {
            error = w < 0 ? errno : ENOSPC;
        } else {
            done += static_cast<std::size_t>(w);
        }
    }
    // Without the flush a crash soon after the rename could leave an empty file in place of
    // both the old and the new content.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    // An earlier error is kept, as it is the cause; the descriptor is closed in either case.
    if (close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        // The reason was saved in `error`, since unlink may change errno.
        unlink(temporary.c_str());
        SetErrorFromErrno(error);
        return false;
    }
    // The rename is an entry in the folder, so the folder is flushed too for it to outlast a
    // crash. The new file is already in place, so a failure here does not fail the save.
    const int folder = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    t_lastError = ERROR_SUCCESS;
    return true;
}

} // namespace platform
