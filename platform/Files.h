#pragma once

// Files and folders over POSIX, shaped like the desktop file API the engine was designed
// against: handles opened with a creation disposition, access and share bits, a 32-bit file
// pointer, error codes read back with GetLastError, and a find-first/find-next folder search.
//
// Names above this layer use backslashes; every call here turns them into '/' (collapsing
// doubled separators), and every name it hands back is turned the other way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using FileHandle = int;
constexpr FileHandle INVALID_FILE_HANDLE = -1;

enum FileCreation : std::uint32_t {
    CREATE_NEW = 1,
    CREATE_ALWAYS = 2,
    OPEN_EXISTING = 3,
    OPEN_ALWAYS = 4,
};

enum FileAccess : std::uint32_t {
    GENERIC_READ = 0x80000000,
    GENERIC_WRITE = 0x40000000,
    GENERIC_EXECUTE = 0x20000000,
};

// Accepted and ignored: POSIX has no mandatory sharing.
enum FileShare : std::uint32_t {
    FILE_SHARE_READ = 1,
    FILE_SHARE_WRITE = 2,
    FILE_SHARE_DELETE = 4,
};

enum MoveMethod : std::uint32_t {
    FILE_BEGIN = 0,
    FILE_CURRENT = 1,
    FILE_END = 2,
};

// SetFilePointer's result when the move is refused (the pointer is then unchanged).
constexpr std::uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

// The error codes GetLastError reports; errno values are mapped onto these.
enum ErrorCode : std::uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_NEGATIVE_SEEK = 131,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
};

// The calling thread's code of the last failed call.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);
std::uint32_t ErrorFromErrno(int error);

// "a\b\\c" -> "a/b/c", and back ("/a/b" -> "\a\b").
std::string ToNativePath(const std::string& path);
std::string FromNativePath(const std::string& path);

// INVALID_FILE_HANDLE on failure. A folder cannot be opened as a file (ERROR_ACCESS_DENIED).
FileHandle CreateFile(const std::string& path, std::uint32_t access, std::uint32_t share, FileCreation creation);
bool CloseHandle(FileHandle file);
// Whole transfers: a short count only at the end of the file (or when the disk is full).
bool ReadFile(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t* read);
// The same from a given offset, leaving the file pointer where it is, so that several threads
// may read one open file at once.
bool ReadFileAt(FileHandle file, std::uint32_t offset, void* buffer, std::uint32_t bytes, std::uint32_t* read);
bool WriteFile(FileHandle file, const void* buffer, std::uint32_t bytes, std::uint32_t* written);
// Returns the new position, or INVALID_SET_FILE_POINTER for a move before the start.
std::uint32_t SetFilePointer(FileHandle file, std::int32_t distance, MoveMethod method);
// The file ends at the current pointer.
bool SetEndOfFile(FileHandle file);
// The low 32 bits of the size; 0xFFFFFFFF on failure.
std::uint32_t GetFileSize(FileHandle file);

// One entry of a folder search.
struct FindData {
    std::string name;
    bool isDirectory { false };
};

struct FindSearch; // opaque; owned by the layer until FindClose

// The pattern is a folder, a backslash and a wildcard ("*" and "*.*" take every entry;
// otherwise '*' and '?' match as usual, case-sensitively), or a bare path, which finds just
// that entry when it exists. Wildcard searches skip "." and "..", report symbolic links by
// what they point to but never list a linked folder (so a scan cannot loop), and return the
// entries sorted by byte order, the same on every run and every machine.
// Null with ERROR_FILE_NOT_FOUND when nothing matches.
FindSearch* FindFirstFile(const std::string& pattern, FindData& found);
bool FindNextFile(FindSearch* search, FindData& found);
void FindClose(FindSearch* search);

bool SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();
// Only the last folder of the path; its parent must exist.
bool CreateDirectory(const std::string& path);
bool DeleteFile(const std::string& path);

// The running executable's full path (from /proc/self/exe).
std::string GetModuleFileName();
// The per-user application-data folder: $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string GetAppDataFolder();

// Replaces the file's content as one step: the bytes go to a new file in the same folder,
// named "<file>.<process id>.<n>.tmp", are flushed to the disk, and that file is renamed over
// the target. A symbolic link stays a link: the file it names (at the end of a chain of links)
// is the one replaced. On any failure the old file stays as it was, the new one is removed,
// and GetLastError tells why.
bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size);

// Removes the temporaries of SaveFileAtomically in the folder whose process no longer runs:
// a kill between writing and renaming leaves one behind. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);

} // namespace platform
