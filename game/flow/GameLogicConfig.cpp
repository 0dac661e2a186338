/*
 * Fills the game's tuning values, stage list, colours and dialogues from XML once, in the
 * constructor. Readers append records in document order, so the position of an element becomes the
 * index by which it is found. Titles and dialogue lines are looked up in the text table while
 * reading and stored as finished text, so that table must be loaded before this object is made. A
 * last pass fills up lists that came out too short.
 */
#include "game/flow/GameLogicConfig.h"

#include "engine/core/XmlNode.h"
#include "engine/core/cLog.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cXmlResource.h"

#include <algorithm>
#include <cstdio>

// Four XML resources, read in this order: the factors (with the upgrade tables), the stages,
// the colours and the dialogues. Each reader works on its document's root element whatever
// its name, finds child elements by name (the first of a name) and holds the resource only
// while it reads. Attributes that repeat on one element ("start", "stop", "enable_goods") are
// all taken, in document order.

namespace {

const char* const kFactorsResource = "game_config\\game_factors";
const char* const kStagesResource = "game_config\\stages";
const char* const kColorsResource = "game_data\\colors";
const char* const kDialoguesResource = "game_config\\dialogs";

// Every padded colour is plain white, so a missing entry shows the model as it is.
constexpr Color kNeutralColor { 1.0f, 1.0f, 1.0f, 1.0f };

// The reader is called even without a resource, with a null root, so it must accept null. The root
// belongs to the local handle and may not be used after the call: a reader has to copy whatever it
// keeps.
template <class Read>
void ReadResource(const char* name, Read read)
{
    // A missing resource has been logged by the lookup; the reader then sees no root and
    // leaves its defaults.
    cResourcePtr<cXmlResource> xml(name);
    read(xml ? &xml->GetRoot() : nullptr);
}

float GetFloat(const XmlNode* node, const char* name, float defaultValue = 0.0f)
{
    return XmlGetFloat(node, name, defaultValue);
}

// The default stands in for a missing node or a missing attribute only; an attribute that is
// present goes through StringToInt whatever its text.
int GetInt(const XmlNode* node, const char* name, int defaultValue = 0)
{
    const XmlNode* attribute = node != nullptr ? node->FindAttribute(name) : nullptr;
    return attribute != nullptr ? StringToInt(attribute->value) : defaultValue;
}

const XmlNode* Child(const XmlNode* node, const char* name)
{
    return node != nullptr ? node->FindChild(name) : nullptr;
}

// A null node has no children to visit, which is how a missing section leaves its list empty
// without a check in each reader.
template <class Visit>
void ForEachChild(const XmlNode* node, Visit visit)
{
    for (const XmlNode* child = node != nullptr ? node->FirstChild() : nullptr; child != nullptr;
         child = child->NextSibling()) {
        visit(*child);
    }
}

template <class Visit>
void ForEachAttribute(const XmlNode& node, Visit visit)
{
    for (const XmlNode* attribute = node.FirstAttribute(); attribute != nullptr; attribute = attribute->NextSibling()) {
        visit(attribute->name, attribute->value);
    }
}

LevelRecord ReadLevel(const XmlNode& element)
{
    LevelRecord level;
    // Unknown attributes are skipped. A single-valued one that repeats keeps its last value, while
    // each "enable_goods" adds an entry.
    ForEachAttribute(element, [&](const std::string& name, const std::string& value) {
        if (name == "back") {
            level.background = value;
        } else if (name == "name") {
            level.fileName = value;
        } else if (name == "text_id") {
            level.textId = value;
            // The title is found under a name built from the id: a text_id of "cave" looks up
            // "cave_title".
            level.title = LocalizedText(value + "_title");
        } else if (name == "dialog") {
            level.dialogId = value;
        } else if (name == "time") {
            level.time = static_cast<float>(StringToDouble(value));
        } else if (name == "mana") {
            level.mana = static_cast<float>(StringToDouble(value));
        } else if (name == "coins_0" || name == "coins_1" || name == "coins_2" || name == "coins_3") {
            // The last character is the index, so "coins_2" gives '2' - '0' = 2. Matching the four
            // full names keeps it within 0 to 3; a wider range needs a larger array as well.
            level.coins[static_cast<std::size_t>(name.back() - '0')] = StringToInt(value);
        } else if (name == "enable_goods") {
            level.goodsGrants.push_back(value);
        } else if (name == "keys_count") {
            level.keysCount = StringToInt(value);
        } else if (name == "keys") {
            level.keys = StringToInt(value);
        } else if (name == "ice") {
            level.ice = StringToInt(value);
        } else if (name == "tough") {
            level.tough = StringToInt(value);
        } else if (name == "stone") {
            level.stone = StringToInt(value);
        } else if (name == "music") {
            level.music = value;
        }
    });
    return level;
}

// "%d %d %d" in 0..255; components the text lacks are 0.
Color ReadColor(const XmlNode& element)
{
    int rgb[3] = { 0, 0, 0 };
    if (const XmlNode* attribute = element.FindAttribute("color")) {
        std::sscanf(attribute->value.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    }
    // For example "255 128 0" becomes 1.0, about 0.502 and 0.0, with alpha fixed at 1. Values
    // above 255 are not clamped.
    return Color(static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
        static_cast<float>(rgb[2]) / 255.0f, 1.0f);
}

// Lists only grow here: 3 entries where 5 are needed get 2 neutral ones at the end, and a longer
// list is kept whole. The warning comes before the resize so that it reports the number really
// read.
template <class T>
void PadList(std::vector<T>& list, std::size_t needed, const T& neutral, const char* resource, const char* what)
{
    if (list.size() >= needed) {
        return;
    }
    LOG_WARNING("Game configuration \"%s\": %zu %s where %zu are needed; the rest are neutral", resource, list.size(),
        what, needed);
    list.resize(needed, neutral);
}

} // namespace

GameLogicConfig::GameLogicConfig()
{
    ReadResource(kFactorsResource, [this](const XmlNode* root) { ReadFactors(root); });
    ReadResource(kStagesResource, [this](const XmlNode* root) { ReadStages(root); });
    ReadResource(kColorsResource, [this](const XmlNode* root) { ReadColors(root); });
    ReadResource(kDialoguesResource, [this](const XmlNode* root) { ReadDialogues(root); });
    // Has to follow all the readers, since they append: padding put in earlier would push the real
    // entries to later indices.
    PadTables();
}

// A missing section gives a null node, and its values fall back to their defaults: 0 for most
// groups, usable numbers for the sand.
void GameLogicConfig::ReadFactors(const XmlNode* root)
{
    const XmlNode* logic = Child(root, "game_logic_factors");
    m_hint_time = GetFloat(logic, "hint_time");
    m_chain_reaction_time = GetFloat(logic, "chain_reaction_time");
    m_level_position = XmlGetVec2(logic, "level_position", Vector2());

    const XmlNode* panel = Child(root, "game_panel_factors");
    m_coin_speed = GetFloat(panel, "coin_speed");
    m_mana_speed = GetFloat(panel, "mana_speed");

    const XmlNode* chip = Child(root, "chip_factors");
    m_chip_speed = GetFloat(chip, "chip_speed");
    m_chip_acceleration = GetFloat(chip, "chip_acceleration");
    m_chip_swap_time = GetFloat(chip, "chip_swap_time");
    // The attribute name must match the spelling in the document; changing it here alone would
    // make the speed read as 0.
    m_cross_emitter_speed = GetFloat(chip, "cross_emiter_speed");
    m_key_glow_time = GetFloat(chip, "key_glow_time");

    const XmlNode* connection = Child(root, "connection_factors");
    m_lightning_height = GetFloat(connection, "lightning_height");
    m_lightning_time = GetFloat(connection, "lightning_time");

    const XmlNode* key = Child(root, "key_factors");
    m_key_spread_min = GetFloat(key, "y_spread_min");
    m_key_spread_max = GetFloat(key, "y_spread_max");
    m_key_max = GetFloat(key, "y_max");
    m_key_speed = GetFloat(key, "speed");

    const XmlNode* sand = Child(root, "sand_factors");
    m_column_count = GetInt(sand, "column_count", 128);
    m_max_diff = GetFloat(sand, "max_diff", 0.25f);
    m_leak_speed = GetFloat(sand, "leak_speed", 0.04f);
    m_mass_speed = GetFloat(sand, "mass_speed", 5.0f);
    m_column_speed = GetFloat(sand, "col_speed", 5.0f);
    m_sand_size = XmlGetVec2(sand, "size", Vector2(700.0f, 30.0f));
    m_mass = GetFloat(sand, "mass", 0.03f);
    m_dust_speed = GetFloat(sand, "dust_speed", 300.0f);
    m_dust_acceleration = GetFloat(sand, "dust_acceleration", 1000.0f);

    ReadUpgrades(Child(root, "upgrade"));
}

// Each element becomes five values indexed by upgrade level. With upgrade_1 to upgrade_3 at 10, 20
// and 30 the table is 0, 0, 10, 20, 30, so upgrade_1 applies at level 2.
void GameLogicConfig::ReadUpgrades(const XmlNode* upgrade)
{
    ForEachChild(upgrade, [this](const XmlNode& element) {
        // Levels 0 and 1 are the ones a player starts with: no upgrade.
        const std::vector<float> table = { 0.0f, 0.0f, GetFloat(&element, "upgrade_1"), GetFloat(&element, "upgrade_2"),
            GetFloat(&element, "upgrade_3") };
        if (element.name == "time") {
            m_time_factors.insert(m_time_factors.end(), table.begin(), table.end());
        } else if (element.name == "mana") {
            m_mana_factors.insert(m_mana_factors.end(), table.begin(), table.end());
        } else {
            // Other tables are known by position alone, and "time" and "mana" do not count: in the
            // order time, A, mana, B, table 0 is A and table 1 is B.
            m_upgrade_tables.push_back(table);
        }
    });
}

// The order of elements is the order of play, as the profile's progress is an index into this
// list. Every child of a stage is read as a level, whatever its name.
void GameLogicConfig::ReadStages(const XmlNode* root)
{
    ForEachChild(root, [this](const XmlNode& element) {
        StageRecord stage;
        ForEachAttribute(element, [&](const std::string& name, const std::string& value) {
            if (name == "start") {
                stage.startComics.push_back(value);
            } else if (name == "stop") {
                stage.stopComics.push_back(value);
            } else if (name == "minigame") {
                stage.minigame = value;
            }
        });
        ForEachChild(&element, [&](const XmlNode& level) { stage.levels.push_back(ReadLevel(level)); });
        m_stages.push_back(std::move(stage));
    });
}

// Colours are stored without a name, so reordering the elements reassigns them.
void GameLogicConfig::ReadColors(const XmlNode* root)
{
    ForEachChild(
        Child(root, "key_colors"), [this](const XmlNode& element) { m_key_colors.push_back(ReadColor(element)); });
    ForEachChild(
        Child(root, "chip_colors"), [this](const XmlNode& element) { m_chip_colors.push_back(ReadColor(element)); });
}

void GameLogicConfig::ReadDialogues(const XmlNode* root)
{
    ForEachChild(root, [this](const XmlNode& element) {
        // A second dialogue of one name continues the first.
        DialogueRecord& dialogue = m_dialogues[XmlGetString(&element, "name", "")];
        ForEachChild(&element, [&](const XmlNode& line) {
            std::string speaker = XmlGetString(&line, "hero", "");
            std::string text = ToUtf8(LocalizedText(XmlGetString(&line, "text", "")));
            // Speakers are listed once each, in order of first appearance: lines by A, B and A
            // give the speakers A, B and three lines. The name is moved into the line only
            // afterwards, because the search and the list still need it.
            if (std::find(dialogue.speakers.begin(), dialogue.speakers.end(), speaker) == dialogue.speakers.end()) {
                dialogue.speakers.push_back(speaker);
            }
            dialogue.lines.emplace_back(std::move(speaker), std::move(text));
        });
    });
}

// Afterwards each list holds at least the number of entries asked for here, so indices below these
// constants can be used without a size check. Missing upgrade tables become rows of zeros, meaning
// no upgrade at any level.
void GameLogicConfig::PadTables()
{
    PadList(m_time_factors, kUpgradeLevels, 0.0f, kFactorsResource, "\"time\" upgrade levels");
    PadList(m_mana_factors, kUpgradeLevels, 0.0f, kFactorsResource, "\"mana\" upgrade levels");
    PadList(m_upgrade_tables, kMinUpgradeTables, std::vector<float>(kUpgradeLevels, 0.0f), kFactorsResource,
        "upgrade tables");
    PadList(m_key_colors, kColorCount, kNeutralColor, kColorsResource, "key colours");
    PadList(m_chip_colors, kColorCount, kNeutralColor, kColorsResource, "chip colours");
}
