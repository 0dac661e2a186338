// Writes the game's level files from their text descriptions:
//   make_levels [--version N] <data folder> <description>...
// Each description "<name>.level" becomes "<data folder>/levels/<name>.blf" (the name in lower
// case), in the current layout unless --version asks for another. Any description that cannot
// be built stops the run with a message and exit code 1, so the build never ships a broken
// level.

#include "engine/core/cMemoryStream.h"
#include "tools/LevelDescription.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool ReadText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written beside the target and renamed over it, so an interrupted build leaves no half file.
bool WriteFile(const std::filesystem::path& path, cMemoryStream& bytes)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::streamsize>(bytes.GetSize()));
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    return !failure;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::uint32_t version = LevelData::kCurrentVersion;
    if (args.size() >= 2 && args[0] == "--version") {
        version = static_cast<std::uint32_t>(std::stoul(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_levels [--version N] <data folder> <description>...\n");
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::path(args[0]) / "levels";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        std::fprintf(stderr, "make_levels: cannot create %s\n", folder.c_str());
        return 1;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::filesystem::path source(args[i]);
        std::string text;
        if (!ReadText(source, text)) {
            std::fprintf(stderr, "make_levels: cannot read %s\n", source.c_str());
            return 1;
        }
        LevelData level;
        std::string error;
        if (!BuildLevelFromDescription(text, level, error)) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
            return 1;
        }
        std::string name = source.stem().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        cMemoryStream bytes;
        level.Write(bytes, version);
        const std::filesystem::path target = folder / (name + ".blf");
        if (!WriteFile(target, bytes)) {
            std::fprintf(stderr, "make_levels: cannot write %s\n", target.c_str());
            return 1;
        }
    }
    return 0;
}
