// Writes the game's level files from their text descriptions:
//   make_levels [--version N] <data folder> <description>...
// Each description "<name>.level" becomes "<data folder>/levels/<name>.blf" (the name in lower
// case), in the current layout unless --version asks for another. Any description that cannot
// be built stops the run with a message and exit code 1, so the build never ships a broken
// level.

#include "engine/core/cMemoryStream.h"
#include "tools/LevelDescription.h"
#include "tools/SaveDataFile.h"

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
        std::transform(
            name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        cMemoryStream bytes;
        level.Write(bytes, version);
        const std::filesystem::path target = folder / (name + ".blf");
        const std::string data(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
        if (!tools::SaveDataFile("make_levels", target, data))
            return 1;
    }
    return 0;
}
