#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/ProfileBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One shop goods item as the player holds it.
struct GoodsLevel {
    // The highest level a story grant has given.
    std::int32_t granted { 0 };
    // 0 not owned, 1 bought, higher values are upgrades.
    std::int32_t level { 0 };

    bool operator==(const GoodsLevel&) const = default;
};

// The game's player record: progress through the stages, coins and score, medals, trophies,
// the shop goods and slots, and what the player has already seen. The stage flow, the panel,
// the board, the screens and the shop read and change the fields directly through
// CurrentProfile, on the main thread.
//
// Level keys are stage index * 1000 + level index. Trophy order: 0 "no_spells", 1 "levels",
// 2 "combo", 3 "scores", 4 "records", 5 "luck", 6 "wins", 7 "coins", 8 "complete", 9 "mana".
class Profile final : public GameFramework::ProfileBase
{
public:
    static constexpr std::size_t GoodsCount { 5 };
    static constexpr std::size_t TrophyCount { 10 };
    static constexpr std::size_t HintCount { 28 };
    static constexpr std::int32_t MaxGoodsLevel { 4 };
    static constexpr std::int32_t MaxGrade { 3 };
    static constexpr std::int32_t TotemCount { 5 };
    static constexpr std::int32_t SlotUpgradeCount { 3 };
    static constexpr std::int32_t DeveloperCoins { 10000 };

    Profile();
    // Clears CurrentProfile when it is this profile.
    ~Profile() override;

    // Becomes CurrentProfile, then reads its file (or writes one from the fields as they are).
    void MakeCurrent();
    void LoadOrCreate() override { MakeCurrent(); }
    void SaveBody(cStream& stream) override;
    // False, with every field as it was, when the body is cut short, a count runs past the
    // file's end or a list has another size than the record gives it. Values later used as
    // indexes are brought into their ranges.
    bool LoadBody(cStream& stream) override;
    // Stores the name; a profile given the developer profile name is reset to the developer
    // values.
    void SetName(const WString& name) override;
    void Reset();

    // The value of the upgrade's row of the configuration's upgrade tables at the level the
    // player owns; 0 when the row or the column does not exist.
    float GetUpgradeValue(const std::int32_t& upgrade) const;

    // The name that makes a profile a developer profile: the configuration value
    // "developer_profile_name", DefaultDeveloperProfileName when it is not set.
    static WString GetDeveloperProfileName();
    static constexpr const char* DeveloperProfileNameKey { "developer_profile_name" };
    static constexpr const char16_t* DefaultDeveloperProfileName { u"30915862" };

    std::uint64_t m_reserved64 { 0 };
    bool m_developer { false };
    std::int32_t m_stage { 0 };
    // The newest open stage; the number of stages once every stage is done.
    std::int32_t m_stage_progress { 0 };
    // Levels completed in the newest open stage.
    std::int32_t m_level_progress { 0 };
    std::int32_t m_levels_without_spells { 0 };
    std::int32_t m_spells_cast { 0 };
    std::int32_t m_coins_collected { 0 };
    std::vector<std::int32_t> m_won_levels;
    // Best medal by level key: 0 none, 1 bronze, 2 silver, 3 gold.
    std::map<std::int32_t, std::int32_t> m_medals;
    std::int32_t m_reserved_int { 0 };
    bool m_stage_entered { false };
    // Not stored.
    bool m_replaying { false };
    // Grade by trophy, in trophy order.
    std::vector<std::int32_t> m_trophies;
    std::int32_t m_coins { 0 };
    std::int32_t m_score { 0 };
    // 0 coins, 1 clock, 2 mana, 3 scroll, 4 crystals.
    std::vector<GoodsLevel> m_bonuses;
    // 0 point explosion, 1 linear explosion, 2 colour discard.
    std::vector<GoodsLevel> m_upgrades;
    // By totem number: 0 discard, 1 explosion, 2 bomb, 3 time, 4 shuffle.
    std::vector<GoodsLevel> m_totems;
    std::vector<std::string> m_reserved_strings;
    // Totem numbers in the shop's slots.
    std::vector<std::int32_t> m_slot_totems;
    // The shop's numbering: 0 linear explosion, 1 point explosion, 2 colour discard.
    std::vector<std::int32_t> m_slot_upgrades;
    std::vector<bool> m_hints_shown;
    std::map<std::string, bool> m_dialogs_shown;
    std::map<std::string, bool> m_minigames_done;

private:
    void ClampLoadedValues();
};

// The current profile, or null before one is made current and after it is deleted.
extern Profile* CurrentProfile;
