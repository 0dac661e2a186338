// libFuzzer target for the configuration file: any bytes are loaded or refused without a
// fault (a refused file is kept aside), and what a save writes is a fixed point: loading it and
// saving again gives the same bytes and the same values, so no setting drifts or is lost from
// one run to the next.

#include "engine/core/cConfig.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string g_home;

std::string FilePath()
{
    return g_home + "/Halvernox Play/orvalesca2/orvalesca2.xml";
}

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One start of the program: identity, load, and the keys two owners register. The file's own
// folder and name keys are put back, so no input can send a save elsewhere.
cConfig& Start()
{
    if (cConfig::Exists()) {
        delete cConfig::Instance();
    }
    cConfig* config = cConfig::CreateInstance();
    config->SetValue("short_name", "orvalesca2");
    config->Load();
    config->SetValue("short_name", "orvalesca2");
    config->SetValue("engine_directory", config->GetUserFolder());
    config->AddPersistentKey("music_volume");
    config->AddPersistentKey("x_size");
    return *config;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path base
        = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    g_home = (base / ("orv_fuzz_config_" + std::to_string(getpid()))).string();
    setenv("XDG_DATA_HOME", g_home.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });

    // The seed is a file the program itself wrote.
    std::filesystem::create_directories(g_home + "/Halvernox Play/orvalesca2");
    cConfig& config = Start();
    config.SetValue("music_volume", "0.500000");
    config.SetValue("x_size", "1024");
    config.SetValue("unknown_key", "kept");
    config.Save();
    if (const char* seeds = std::getenv("ORV_FUZZ_SEEDS"); seeds != nullptr && *seeds != '\0') {
        std::filesystem::create_directories(seeds);
        std::filesystem::copy_file(FilePath(), std::filesystem::path(seeds) / "saved_config",
            std::filesystem::copy_options::overwrite_existing);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::filesystem::remove_all(g_home);
    std::filesystem::create_directories(g_home + "/Halvernox Play/orvalesca2");
    std::ofstream(FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    cConfig& first = Start();
    if (!first.Save()) {
        return 0;
    }
    const std::string saved = ReadBytes(FilePath());
    const std::string music = first.GetValue("music_volume");
    const std::string width = first.GetValue("x_size");

    cConfig& second = Start();
    Require(second.GetValue("music_volume") == music);
    Require(second.GetValue("x_size") == width);
    Require(second.Save());
    Require(ReadBytes(FilePath()) == saved);
    return 0;
}
