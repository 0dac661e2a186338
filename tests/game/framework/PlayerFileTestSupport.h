#pragma once

#include "engine/core/StringUtils.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Helpers shared by the tests of the player's files (framework and game records).
namespace playerfiles {

// Expected file contents, written field by field as the formats lay them out.
struct Bytes {
    std::string data;

    Bytes& Text(const std::string& text)
    {
        data += text;
        return *this;
    }
    template <class T>
    Bytes& Value(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.append(raw, sizeof(T));
        return *this;
    }
    Bytes& U32(std::uint32_t value) { return Value(value); }
    Bytes& I32(std::int32_t value) { return Value(value); }
    Bytes& Wide(const WString& text)
    {
        U32(static_cast<std::uint32_t>(text.size()));
        for (const char16_t unit : text) {
            Value(static_cast<std::uint16_t>(unit));
        }
        return *this;
    }
    Bytes& Narrow(const std::string& text)
    {
        U32(static_cast<std::uint32_t>(text.size()));
        return Text(text);
    }
};

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

inline std::string Read(const std::string& path)
{
    return Exists(path) ? testsupport::ReadFile(path) : std::string();
}

// Regular files directly in a folder, by name.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The log entries a call writes (every entry also goes to standard error).
template <class F>
std::string CaptureLog(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs `save` in a child process that may write no more than `limit` bytes to any file, as a
// full disk would stop it at that byte. The child leaves without the exit-time clean-up, which
// would write the player's files again.
template <class F>
void SaveWithByteLimit(std::size_t limit, F&& save)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit fileSize {};
        getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &fileSize);
        save();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the saving child crashed";
}

} // namespace playerfiles
