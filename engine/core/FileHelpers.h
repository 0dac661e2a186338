#pragma once

#include <cstddef>
#include <string>

// Folder and file helpers over the platform's file layer. Paths use backslashes. The current
// directory is process-wide: while a directory is pushed, every relative path resolves
// against it. Main thread only.

// Failures are silent; callers find out by the files they then fail to open.
void SetCurrentDirectoryPath(const std::string& path);
// One shared string, overwritten by every call: copy it before calling again.
const std::string& GetCurrentDirectoryPath();

// Saves the current directory on a process-wide stack and enters path; PopDirectory returns
// to the saved one. A pop with nothing pushed does nothing.
void PushDirectory(const std::string& path);
void PopDirectory();

// Makes the folder and every missing parent; climbs no further than the first folder that
// exists or a path without a backslash. Failures are silent.
void CreateDirectoryTree(const std::string& path);

// Failures are silent.
void RemoveFile(const std::string& path);

// Replaces the file's content as one step, so that a crash or a full disk leaves either the
// old content or the new one, never a truncated file: the bytes are written to a new file in
// the same folder, flushed and renamed over the old one. A failure is logged and returns false.
bool SaveFileAtomically(const std::string& path, const void* data, std::size_t size);
