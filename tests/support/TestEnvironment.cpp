/*
 * Gives the test process one temporary root folder, made by the first call that needs it, and
 * whole-file helpers that pass contents as byte strings. The root is held by a function-local
 * static, whose destructor clears the tree at normal process exit.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

std::string CreateRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

struct RootGuard {
    std::string path { CreateRoot() };
    pid_t owner { getpid() };
    ~RootGuard()
    {
        // A forked child must not remove the parent's folder.
        if (getpid() == owner) {
            // The error_code overload reports a failed removal through ec, since an exception
            // leaving a destructor would end the process.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
};

RootGuard& Root()
{
    static RootGuard root;
    return root;
}

} // namespace

const std::string& TempRoot()
{
    return Root().path;
}

std::string MakeTempDir(const std::string& name)
{
    // Shared by every name, so repeated names stay distinct: "a" asked for twice gives a-1, then
    // a-2.
    static int counter = 0;
    std::filesystem::path dir = std::filesystem::path(TempRoot()) / (name + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
