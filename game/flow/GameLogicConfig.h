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
struct LevelRecord
{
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

struct StageRecord
{
    std::vector<std::string> startComics;
    // Kept; nothing plays them.
    std::vector<std::string> stopComics;
    std::vector<LevelRecord> levels;
    // Form name of the stage's minigame; empty for none.
    std::string minigame;
};

struct DialogueRecord
{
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

    std::vector<std::vector<float>> GetUpgradeTables() const { return m_upgradeTables; }
    std::vector<Color> GetKeyColors() const { return m_keyColors; }

    float m_chipSpeed { 0.0f };
    float m_chipAcceleration { 0.0f };
    float m_chipSwapTime { 0.0f };
    float m_keyGlowTime { 0.0f };
    float m_hintTime { 0.0f };
    float m_chainReactionTime { 0.0f };
    Vector2 m_levelPosition;
    float m_crossEmitterSpeed { 0.0f };
    std::vector<float> m_timeFactors;
    std::vector<float> m_manaFactors;
    std::vector<std::vector<float>> m_upgradeTables;
    std::vector<Color> m_keyColors;
    std::vector<Color> m_chipColors;
    float m_coinSpeed { 0.0f };
    float m_manaSpeed { 0.0f };
    float m_lightningHeight { 0.0f };
    float m_lightningTime { 0.0f };
    int m_columnCount { 0 };
    float m_maxDiff { 0.0f };
    float m_leakSpeed { 0.0f };
    float m_massSpeed { 0.0f };
    float m_columnSpeed { 0.0f };
    Vector2 m_sandSize;
    float m_mass { 0.0f };
    float m_dustSpeed { 0.0f };
    float m_dustAcceleration { 0.0f };
    float m_keySpreadMin { 0.0f };
    float m_keySpreadMax { 0.0f };
    float m_keyMax { 0.0f };
    float m_keySpeed { 0.0f };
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
