#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tools {

// Writes one generated data file beside its target and renames it into place, so that a build
// stopped half-way never leaves a half-written file for the tests or the game to read. Empty
// bytes mean the generator failed: nothing is written. Failures are told on standard error
// under the tool's name, and the result is false.
inline bool SaveDataFile(const char* tool, const std::filesystem::path& path, const std::string& bytes)
{
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: nothing to write for %s\n", tool, path.string().c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, temporary.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot rename %s: %s\n", tool, temporary.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace tools
