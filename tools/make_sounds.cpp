// Writes the game's sound effects (WAV) and music (Ogg Vorbis) under the given folder, as
// audio/game/<name>.wav and audio/music/<name>.ogg. Everything is synthesised here.
#include "tools/SaveDataFile.h"
#include "tools/SoundSynth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

const char* const kEffects[] = {
    "appear_discard",
    "appear_linear",
    "appear_simple",
    "bonus_sand",
    "button02",
    "button03",
    "chip_ice_destroy",
    "chip_lightning",
    "chip_score",
    "chip_score_key",
    "chip_select",
    "chip_swap",
    "chip_tough_destroy",
    "chip_unswap",
    "coin_finish",
    "coin_start",
    "combo",
    "crystal_finish",
    "crystal_start",
    "got_trophy",
    "journal_page",
    "level_complete",
    "level_lose",
    "level_show",
    "level_start",
    "mana",
    "medal_complete",
    "medal_stage_screen",
    "minigame_0_change",
    "minigame_0_match",
    "minigame_0_select",
    "minigame_1_match",
    "minigame_1_swap",
    "minigame_2_click",
    "minigame_2_showpics",
    "minigame_2_wrong",
    "minigame_3_move",
    "minigame_4_click",
    "minigame_4_fit",
    "minigame_4_release",
    "minigame_complete",
    "no_more_moves",
    "popup_combo_0",
    "popup_combo_1",
    "popup_combo_2",
    "powerup_discard",
    "powerup_linear",
    "powerup_simple",
    "rune_appear",
    "score_count",
    "score_show",
    "shop_buy",
    "shop_totem_cancel",
    "shop_totem_select",
    "stage_photo_appear",
    "text",
    "time_ending",
    "totem_destroy",
    "totem_destroy_explosion",
    "totem_discard",
    "totem_discard_explosion",
    "totem_explosion",
    "totem_explosion_explosion",
    "totem_ready_0",
    "totem_ready_1",
    "totem_ready_2",
    "totem_reshuffle",
    "totem_swap",
    "totem_swap_select",
};

struct Track {
    const char* name;
    double seconds;
    float quality;
};

// The first track is large enough (over 500000 bytes) to be streamed rather than held in
// memory, in a pack as well as in a folder.
const Track kTracks[] = {
    { "game_theme_1", 30.0, 0.9f },
    { "game_theme_2", 16.0, 0.3f },
    { "game_theme_3", 16.0, 0.3f },
    { "menu", 16.0, 0.3f },
    { "comics", 12.0, 0.3f },
    { "shop", 12.0, 0.3f },
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <data folder>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "audio";
    std::error_code error;
    std::filesystem::create_directories(root / "game", error);
    std::filesystem::create_directories(root / "music", error);

    std::vector<std::string> effects(std::begin(kEffects), std::end(kEffects));
    // The combo ladder: "combo_" and the count, 0 to 8.
    for (int i = 0; i <= 8; ++i) {
        effects.push_back("combo_" + std::to_string(i));
    }
    // The tracks take most of the time; each is made on its own thread.
    std::vector<std::future<bool>> jobs;
    std::uint32_t seed = 0;
    for (const Track& track : kTracks) {
        jobs.push_back(std::async(std::launch::async, [&root, track, seed] {
            const std::string ogg = soundgen::EncodeOgg(soundgen::Music(seed, track.seconds), track.quality);
            return !ogg.empty()
                && tools::SaveDataFile("make_sounds", root / "music" / (std::string(track.name) + ".ogg"), ogg);
        }));
        ++seed;
    }
    bool ok = true;
    for (const std::string& name : effects) {
        ok = tools::SaveDataFile(
                 "make_sounds", root / "game" / (name + ".wav"), soundgen::MakeWav(soundgen::Effect(name)))
            && ok;
    }
    for (auto& job : jobs) {
        ok = job.get() && ok;
    }
    return ok ? 0 : 1;
}
