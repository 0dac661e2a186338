#pragma once

#include <string>

// A path split at its last backslash and at the last dot of the file name. Dots in folder
// names never count; only the extension is lower-cased.
struct PathInfo {
    explicit PathInfo(const std::string& path);

    std::string fullPath;
    std::string extension;
    std::string directory;
    std::string baseName;
    // directory + "\" + baseName, with the backslash even when the directory is empty.
    std::string directoryAndBaseName;
};
