// libFuzzer target for a profile file: any bytes are read or refused without a fault. A refused
// file leaves the profile at its reset values and is kept aside; a file that is read gives a
// record whose lists have their sizes and whose index values lie in their ranges, and that
// writes and reads back unchanged.

#include "engine/core/cMemoryStream.h"
#include "game/flow/Profile.h"
#include "tests/fuzz/PlayerFileFuzzSupport.h"

#include <algorithm>

using namespace playerfilefuzz;

namespace {

// Set once by LLVMFuzzerInitialize before the first input; every run then clears and refills the
// usersdata folder beneath it.
std::string g_folder;

// Turns what SaveBody writes into a string, so two profiles can be compared byte for byte with one
// ==.
std::string Body(Profile& profile)
{
    cMemoryStream stream;
    profile.SaveBody(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = MakeFolder("profile");
    LoadSampleConfiguration(g_folder);

    Profile seed;
    seed.SetFolder(g_folder);
    seed.SetName(u"Fuzz");
    seed.WriteFile();
    // Copied before the fields below change, so this seed keeps the values of a new profile.
    KeepSeed(seed.GetFilePath(), "new_profile");
    seed.m_coins = 120;
    seed.m_stage_progress = 2;
    seed.m_won_levels = { 0, 1, 1000 };
    seed.m_medals = { { 0, 3 }, { 1000, 1 } };
    seed.m_slot_totems = { 1, 3 };
    seed.m_slot_upgrades = { 2 };
    seed.m_reserved_strings = { "note" };
    seed.m_dialogs_shown = { { "intro", true } };
    seed.m_minigames_done = { { "minigame_0", false } };
    seed.WriteFile();
    KeepSeed(seed.GetFilePath(), "played_profile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearPlayerFolder(g_folder);
    // Never reads a file, so its body is the yardstick for the reset values a refused file must
    // leave behind.
    Profile fresh;
    Profile profile;
    profile.SetFolder(g_folder);
    profile.SetName(u"Fuzz");
    // The file name is the decimal codes of the letters of "Fuzz" run together: 70, 117, 122, 122.
    // Changing the name set above means changing this path too, or ReadFile would not see the
    // input.
    WriteBytes(g_folder + "/usersdata/profiles/70117122122.prf", data, size);

    if (!profile.ReadFile()) {
        Require(Body(profile) == Body(fresh));
        // An empty input needs no kept copy. For others only the length is compared; a missing
        // copy reads as 0 bytes and so fails.
        Require(size == 0 || ReadBytes(g_folder + "/usersdata/profiles/70117122122.prf.damaged").size() == size);
        return 0;
    }
    Require(profile.m_bonuses.size() == Profile::GoodsCount && profile.m_upgrades.size() == Profile::GoodsCount
        && profile.m_totems.size() == Profile::GoodsCount);
    Require(profile.m_trophies.size() == Profile::TrophyCount && profile.m_hints_shown.size() == Profile::HintCount);
    for (const auto* goods : { &profile.m_bonuses, &profile.m_upgrades, &profile.m_totems }) {
        for (const GoodsLevel& item : *goods) {
            Require(InRange(item.level, 0, Profile::MaxGoodsLevel) && InRange(item.granted, 0, Profile::MaxGoodsLevel));
        }
    }
    for (const std::int32_t totem : profile.m_slot_totems) {
        Require(InRange(totem, 0, Profile::TotemCount - 1));
    }
    for (const std::int32_t upgrade : profile.m_slot_upgrades) {
        Require(InRange(upgrade, 0, Profile::SlotUpgradeCount - 1));
    }
    Require(std::all_of(
        profile.m_trophies.begin(), profile.m_trophies.end(), [](std::int32_t grade) { return InRange(grade, 0, 3); }));
    // The sample configuration has six stages, so a stage index ends at 5, while progress may also
    // be 6, one past the last index.
    Require(InRange(profile.m_stage_progress, 0, 6) && InRange(profile.m_stage, 0, 5) && profile.m_level_progress >= 0);

    const std::string body = Body(profile);
    cMemoryStream again;
    again.Write(body.data(), static_cast<std::uint32_t>(body.size()));
    // Writing leaves the position behind the last byte, so LoadBody needs the stream rewound
    // first.
    again.Seek(0, SEEK_FROM_START);
    Profile reread;
    Require(reread.LoadBody(again) && Body(reread) == body);
    return 0;
}
