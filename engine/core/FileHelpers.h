#pragma once

#include <cstddef>
#include <string>

class cMemoryStream;

// Folder and file helpers over the platform's file layer. Paths use backslashes. The current
// directory is process-wide: while a directory is pushed, every relative path resolves
// against it. Main thread only.

// Failures are silent; callers find out by the files they then fail to open.
void SetCurrentDirectoryPath(const std::string& path);
// One shared string, overwritten by every call: copy it before calling again.
const std::string& GetCurrentDirectoryPath();

// Saves the current directory on a process-wide stack and enters path; PopDirectory returns
// to the saved one. A pop with nothing pushed does nothing. A folder that cannot be entered
// gives false and pushes nothing, so the caller must not pop for it.
bool PushDirectory(const std::string& path);
void PopDirectory();

// Makes the folder and every missing parent; climbs no further than the first folder that
// exists or a path without a backslash. Failures are silent.
void CreateDirectoryTree(const std::string& path);

// Failures are silent.
void RemoveFile(const std::string& path);

// How reading a whole file ended. A file that is missing is normal for a first start; one
// that exists but cannot be read (permissions, an I/O error, a folder in its place) is not,
// and taking it for missing would let defaults be saved over what it holds.
enum class FileReadResult {
    Read,
    Missing,
    Unreadable,
};

// The whole file in `out`, at position 0. An unreadable file is logged and protected: nothing
// is saved over it for the rest of the run (see ProtectFile).
FileReadResult ReadWholeFile(const std::string& path, cMemoryStream& out);

// From now on SaveFileAtomically refuses to replace this file (with a log entry) for the rest
// of the run.
void ProtectFile(const std::string& path);

// Copies the damaged bytes to "<path>.damaged" (or the first of "<path>.damaged2", "3"... that
// is free) and logs what was wrong, so that the file can still be recovered by hand after the
// caller writes defaults in its place. Returns the name the bytes were kept under, empty when
// even that failed.
std::string KeepDamagedFile(const std::string& path, cMemoryStream& bytes, const char* what);

// Removes the temporaries that SaveFileAtomically of a process that no longer runs left in
// the folder when it was killed between writing and renaming.
void RemoveStaleTemporaries(const std::string& folder);

// Replaces the file's content as one step, so that a crash or a full disk leaves either the
// old content or the new one, never a truncated file: the bytes are written to a new file in
// the same folder, flushed and renamed over the old one. A symbolic link is kept: the save
// goes to the file it names. A failure, or a protected file, is logged and returns false.
bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size);
