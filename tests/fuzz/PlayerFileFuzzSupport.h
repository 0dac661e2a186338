#pragma once

#include "engine/resources/cResourceManager.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// What the player-file fuzz targets share: a player folder of their own in memory-backed
// storage where there is one (the loaders write and keep files aside on every refusal), and a
// configuration of six small stages for the values the profile clamps against.
namespace playerfilefuzz {

// Removed when the fuzzer exits.
inline std::string& Folder()
{
    static std::string s_folder;
    return s_folder;
}

inline std::string MakeFolder(const char* name)
{
    const std::filesystem::path base
        = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / (std::string("orv_fuzz_") + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Folder() = folder.string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    return Folder();
}

inline void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The previous input's files and damaged copies go, so each run starts from one file.
inline void ClearPlayerFolder(const std::string& folder)
{
    std::filesystem::remove_all(folder + "/usersdata");
}

inline void LoadSampleConfiguration(const std::string& folder)
{
    const std::string data = folder + "/data";
    std::filesystem::create_directories(data + "/game_config");
    std::ofstream(data + "/game_config/stages.xml")
        << "<stages><stage><level/><level bestscore=\"5\" besttime=\"7\"/></stage><stage><level/></stage>"
           "<stage><level/><level/><level/></stage><stage><level/></stage><stage><level/></stage>"
           "<stage><level/><level/></stage></stages>";
    cResourceManager::Instance()->AddGroup(data);
    GameLogicConfig::Instance();
}

// With ORV_FUZZ_SEEDS naming a folder, a file the game itself wrote is copied there as a seed
// under `name`, so that the fuzzer starts from inputs that pass the magic and the version.
inline void KeepSeed(const std::string& path, const std::string& name)
{
    const char* seeds = std::getenv("ORV_FUZZ_SEEDS");
    if (seeds == nullptr || *seeds == '\0') {
        return;
    }
    std::filesystem::create_directories(seeds);
    // The game's paths use backslashes, which only its file layer turns into separators.
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    std::filesystem::copy_file(
        native, std::filesystem::path(seeds) / name, std::filesystem::copy_options::overwrite_existing);
}

inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace playerfilefuzz
