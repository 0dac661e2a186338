#pragma once

#include "engine/core/Color.h"
#include "engine/core/Singletone.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class XmlNode;

// One level of a stage, as "game_config\stages" gives it. Numbers the element lacks are 0.
struct LevelRecord {
    std::string background;
    // The level file, under "levels\".
    std::string fileName;
    // Also the key under which the level's dialogue counts as shown.
    std::string textId;
    // Played before the level; empty for none.
    std::string dialogId;
    // Localized text of textId + "_title", in the language active at construction.
    WString title;
    float time { 0.0f };
    float mana { 0.0f };
    // No medal, bronze, silver, gold.
    std::array<int, 4> coins {};
    // Handed to the shop when it opens before the level, in document order.
    std::vector<std::string> goodsGrants;
    int keysCount { 0 };
    int keys { 0 };
    int ice { 0 };
    int tough { 0 };
    int stone { 0 };
    // Under "audio\music\".
    std::string music;
};

struct StageRecord {
    std::vector<std::string> startComics;
    // Kept; nothing plays them.
    std::vector<std::string> stopComics;
    std::vector<LevelRecord> levels;
    // Form name of the stage's minigame; empty for none.
    std::string minigame;
};

struct DialogueRecord {
    // Every distinct speaker, in order of first appearance.
    std::vector<std::string> speakers;
    // (speaker, localized text in UTF-8), in document order.
    std::vector<std::pair<std::string, std::string>> lines;
};

// The game's tuning values and tables, read once from four XML resources by the constructor
// and read-only afterwards; board, panel, screens and the stage flow read the members directly.
// Missing resources, elements and attributes give the defaults; tables the game indexes by
// colour or upgrade level that come out too short are logged and padded with neutral values,
// so no reader ever indexes past their end.
class GameLogicConfig final : public Singletone<GameLogicConfig>
{
public:
    // Upgrade levels run from 0 to 4; levels 0 and 1 read 0, which the game takes as 1.
    static constexpr std::size_t kUpgradeLevels = 5;
    // The board, the shop and the totems use the first four upgrade tables.
    static constexpr std::size_t kMinUpgradeTables = 4;
    // Colour lists are indexed by a chip's attribute 0, up to 11 (no colour).
    static constexpr std::size_t kColorCount = 12;

    GameLogicConfig();

    std::vector<std::vector<float>> GetUpgradeTables() const { return m_upgrade_tables; }
    std::vector<Color> GetKeyColors() const { return m_key_colors; }

    float m_chip_speed { 0.0f };
    float m_chip_acceleration { 0.0f };
    float m_chip_swap_time { 0.0f };
    float m_key_glow_time { 0.0f };
    float m_hint_time { 0.0f };
    float m_chain_reaction_time { 0.0f };
    Vector2 m_level_position;
    float m_cross_emitter_speed { 0.0f };
    std::vector<float> m_time_factors;
    std::vector<float> m_mana_factors;
    std::vector<std::vector<float>> m_upgrade_tables;
    std::vector<Color> m_key_colors;
    std::vector<Color> m_chip_colors;
    float m_coin_speed { 0.0f };
    float m_mana_speed { 0.0f };
    float m_lightning_height { 0.0f };
    float m_lightning_time { 0.0f };
    int m_column_count { 0 };
    float m_max_diff { 0.0f };
    float m_leak_speed { 0.0f };
    float m_mass_speed { 0.0f };
    float m_column_speed { 0.0f };
    Vector2 m_sand_size;
    float m_mass { 0.0f };
    float m_dust_speed { 0.0f };
    float m_dust_acceleration { 0.0f };
    float m_key_spread_min { 0.0f };
    float m_key_spread_max { 0.0f };
    float m_key_max { 0.0f };
    float m_key_speed { 0.0f };
    std::vector<StageRecord> m_stages;
    std::map<std::string, DialogueRecord> m_dialogues;

private:
    void ReadFactors(const XmlNode* root);
    void ReadUpgrades(const XmlNode* upgrade);
    void ReadStages(const XmlNode* root);
    void ReadColors(const XmlNode* root);
    void ReadDialogues(const XmlNode* root);
    void PadTables();
};
