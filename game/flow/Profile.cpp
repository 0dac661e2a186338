/*
 * Holds a player's progress, goods, trophies and hints, and converts them to and from the body of
 * a saved profile. SaveBody writes the fields one after another without tags, and LoadBody reads
 * them back in the same order through BodyReader, which carries one failure flag from call to
 * call. Only a whole body reaches the members, whose values are then limited to fixed ranges and
 * to the stage configuration. Reset sets the starting state, which is richer under the developer's
 * name. CurrentProfile is the profile that last ran MakeCurrent, until that one is destroyed.
 */
#include "game/flow/Profile.h"

#include "engine/core/cConfig.h"
#include "engine/core/cStream.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>
#include <utility>

Profile* CurrentProfile { nullptr };

namespace {

// The layout is a count, then granted and level for each item; BodyReader::Goods reads them in
// this order.
void WriteGoods(cStream& stream, const std::vector<GoodsLevel>& goods)
{
    WriteValue(stream, static_cast<std::uint32_t>(goods.size()));
    for (const GoodsLevel& item : goods) {
        WriteValue(stream, item.granted);
        WriteValue(stream, item.level);
    }
}

void WriteInts(cStream& stream, const std::vector<std::int32_t>& values)
{
    WriteValue(stream, static_cast<std::uint32_t>(values.size()));
    for (const std::int32_t value : values) {
        WriteValue(stream, value);
    }
}

void WriteFlagMap(cStream& stream, const std::map<std::string, bool>& flags)
{
    WriteValue(stream, static_cast<std::uint32_t>(flags.size()));
    for (const auto& [key, flag] : flags) {
        WriteString(stream, key);
        WriteValue(stream, static_cast<std::uint8_t>(flag ? 1 : 0));
    }
}

// Reads the body's items in order and stops at the first that is not whole; every count is
// checked against the bytes left before anything is allocated for it.
class BodyReader
{
public:
    explicit BodyReader(cStream& stream)
        : m_stream(stream)
    {}

    // A failure is never undone, so one check after the last item covers every read before it.
    bool IsWhole() const { return m_whole; }

    template <class T>
    void Value(T& value)
    {
        // The flag is tested first, so after a failure nothing more is taken from the stream and
        // the value keeps what it held.
        m_whole = m_whole && ReadValue(m_stream, value);
    }

    void Flag(bool& flag)
    {
        // Starts at 0 so that a read skipped after a failure gives false. Any byte other than 0
        // counts as true.
        std::uint8_t byte = 0;
        Value(byte);
        flag = byte != 0;
    }

    // A list of exactly `required` goods items.
    void Goods(std::vector<GoodsLevel>& goods, std::size_t required)
    {
        const std::uint32_t count = Count(8);
        // The count must match exactly, because goods are indexed by their number; a shorter list
        // would leave some goods without an entry. On a mismatch the list is emptied and the
        // reader is marked as failed.
        m_whole = m_whole && count == required;
        goods.assign(m_whole ? count : 0, GoodsLevel {});
        for (GoodsLevel& item : goods) {
            Value(item.granted);
            Value(item.level);
        }
    }

    void Ints(std::vector<std::int32_t>& values)
    {
        values.assign(Count(4), 0);
        for (std::int32_t& value : values) {
            Value(value);
        }
    }

    void Medals(std::map<std::int32_t, std::int32_t>& medals)
    {
        medals.clear();
        // Each pair takes at least 8 bytes, a four-byte key and a four-byte medal. The loop also
        // tests m_whole, so a large count does not keep it running once a read has failed.
        for (std::uint32_t i = Count(8); m_whole && i > 0; --i) {
            std::int32_t key = 0;
            std::int32_t medal = 0;
            Value(key);
            Value(medal);
            // A key stored twice keeps its last medal. A pair whose read failed is inserted too,
            // but the caller then discards the whole map.
            medals.insert_or_assign(key, medal);
        }
    }

    void Strings(std::vector<std::string>& strings)
    {
        // Even an empty string stores its four-byte length, hence the minimum of 4 per element.
        strings.assign(Count(4), std::string());
        for (std::string& text : strings) {
            m_whole = m_whole && ReadString(m_stream, text);
        }
    }

    void Hints(std::vector<bool>& hints)
    {
        hints.assign(Count(1), false);
        for (std::size_t i = 0; i < hints.size(); ++i) {
            // Elements of a vector of bool cannot be bound to a bool reference, so the flag is
            // read into a local and copied.
            bool shown = false;
            Flag(shown);
            hints[i] = shown;
        }
    }

    void FlagMap(std::map<std::string, bool>& flags)
    {
        flags.clear();
        // Five bytes are the least an entry can take: four for the length of an empty key and one
        // for the flag.
        for (std::uint32_t i = Count(5); m_whole && i > 0; --i) {
            std::string key;
            bool flag = false;
            m_whole = m_whole && ReadString(m_stream, key);
            Flag(flag);
            flags.insert_or_assign(std::move(key), flag);
        }
    }

private:
    std::uint32_t Count(std::uint32_t minBytesPerElement)
    {
        std::uint32_t count = 0;
        // After an earlier failure ReadCount is not called and 0 is returned, so the lists and
        // maps that follow come out empty.
        m_whole = m_whole && ReadCount(m_stream, count, minBytesPerElement);
        return count;
    }

    cStream& m_stream;
    bool m_whole { true };
};

void ClampGoods(std::vector<GoodsLevel>& goods)
{
    for (GoodsLevel& item : goods) {
        item.granted = std::clamp(item.granted, 0, Profile::MaxGoodsLevel);
        item.level = std::clamp(item.level, 0, Profile::MaxGoodsLevel);
    }
}

void DropOutOfRange(std::vector<std::int32_t>& numbers, std::int32_t count)
{
    // Bad numbers are removed and not clamped, since clamping would turn them into some other
    // valid item. With a count of 5, the list 1, 7, 4 becomes 1, 4, and the later entries move up.
    std::erase_if(numbers, [count](std::int32_t number) { return number < 0 || number >= count; });
}

} // namespace

Profile::Profile()
    : ProfileBase("ZKPRF", 102)
{
    Reset();
}

Profile::~Profile()
{
    // Another profile may have become current since, and its pointer must survive this one's
    // destruction.
    if (CurrentProfile == this) {
        CurrentProfile = nullptr;
    }
}

WString Profile::GetDeveloperProfileName()
{
    const std::string configured = cConfig::Instance()->GetValue(DeveloperProfileNameKey);
    return configured.empty() ? WString(DefaultDeveloperProfileName) : ToWide(configured);
}

void Profile::MakeCurrent()
{
    // Set before loading, so that code reading CurrentProfile during LoadOrCreate finds this
    // profile.
    CurrentProfile = this;
    ProfileBase::LoadOrCreate();
}

void Profile::SetName(const WString& name)
{
    // The base takes the name before the comparison because Reset works out m_developer from
    // m_name. Taking the developer's name discards the progress held so far; other names leave it
    // alone.
    ProfileBase::SetName(name);
    if (name == GetDeveloperProfileName()) {
        Reset();
    }
}

void Profile::Reset()
{
    m_developer = m_name == GetDeveloperProfileName();
    m_slot_totems.clear();
    m_slot_upgrades.clear();
    // Goods and trophies are given their full length here, as LoadBody refuses bodies in which
    // these lists have another length.
    m_bonuses.assign(GoodsCount, GoodsLevel {});
    m_upgrades.assign(GoodsCount, GoodsLevel {});
    m_totems.assign(GoodsCount, GoodsLevel {});
    m_coins = 0;
    m_score = 0;
    m_stage = 0;
    m_stage_progress = 0;
    m_level_progress = 0;
    m_levels_without_spells = 0;
    m_spells_cast = 0;
    m_won_levels.clear();
    m_coins_collected = 0;
    m_reserved_int = 0;
    m_trophies.assign(TrophyCount, 0);
    m_minigames_done.clear();
    m_medals.clear();
    m_reserved_strings.clear();
    m_hints_shown.assign(HintCount, false);
    m_stage_entered = false;
    m_reserved64 = 0;
    if (m_developer) {
        // Every stage open.
        m_coins = DeveloperCoins;
        // Equal to the number of stages, which stands for all stages done: with 6 stages the
        // progress is 6, one past the last index. The configuration must be loaded before this
        // runs for the count to be right.
        m_stage_progress = static_cast<std::int32_t>(GameLogicConfig::Instance()->m_stages.size());
        m_stage_entered = true;
    }
}

void Profile::SaveBody(cStream& stream)
{
    // The order and width of these writes are the format itself. A field added, moved or resized
    // here needs the same change in LoadBody, or every later field is read from the wrong bytes.
    WriteValue(stream, m_reserved64);
    WriteValue(stream, m_coins);
    WriteValue(stream, m_score);
    WriteGoods(stream, m_bonuses);
    WriteGoods(stream, m_upgrades);
    WriteGoods(stream, m_totems);
    WriteInts(stream, m_slot_totems);
    WriteInts(stream, m_slot_upgrades);
    WriteValue(stream, m_stage_progress);
    WriteValue(stream, m_level_progress);
    WriteValue(stream, m_stage);
    WriteInts(stream, m_trophies);
    WriteValue(stream, m_reserved_int);
    WriteValue(stream, static_cast<std::uint8_t>(m_stage_entered ? 1 : 0));
    WriteValue(stream, m_levels_without_spells);
    WriteValue(stream, m_spells_cast);
    WriteInts(stream, m_won_levels);
    WriteValue(stream, m_coins_collected);
    WriteValue(stream, static_cast<std::uint32_t>(m_medals.size()));
    for (const auto& [key, medal] : m_medals) {
        WriteValue(stream, key);
        WriteValue(stream, medal);
    }
    WriteStringVector(stream, m_reserved_strings);
    // The count goes with the flags, which lets LoadBody accept a list written with a different
    // number of hint kinds.
    WriteValue(stream, static_cast<std::uint32_t>(m_hints_shown.size()));
    for (const bool shown : m_hints_shown) {
        WriteValue(stream, static_cast<std::uint8_t>(shown ? 1 : 0));
    }
    WriteFlagMap(stream, m_dialogs_shown);
    WriteFlagMap(stream, m_minigames_done);
}

bool Profile::LoadBody(cStream& stream)
{
    // Everything is read into a copy first, so that a body refused halfway leaves the profile
    // as it was.
    std::uint64_t reserved64 = 0;
    std::int32_t coins = 0;
    std::int32_t score = 0;
    std::vector<GoodsLevel> bonuses;
    std::vector<GoodsLevel> upgrades;
    std::vector<GoodsLevel> totems;
    std::vector<std::int32_t> slotTotems;
    std::vector<std::int32_t> slotUpgrades;
    std::int32_t stageProgress = 0;
    std::int32_t levelProgress = 0;
    std::int32_t stage = 0;
    std::vector<std::int32_t> trophies;
    std::int32_t reservedInt = 0;
    bool stageEntered = false;
    std::int32_t levelsWithoutSpells = 0;
    std::int32_t spellsCast = 0;
    std::vector<std::int32_t> wonLevels;
    std::int32_t coinsCollected = 0;
    std::map<std::int32_t, std::int32_t> medals;
    std::vector<std::string> reservedStrings;
    std::vector<bool> hintsShown;
    std::map<std::string, bool> dialogsShown;
    std::map<std::string, bool> minigamesDone;

    // The calls mirror SaveBody one for one. No result is checked in between, because the reader
    // does nothing further once an item fails.
    BodyReader reader(stream);
    reader.Value(reserved64);
    reader.Value(coins);
    reader.Value(score);
    reader.Goods(bonuses, GoodsCount);
    reader.Goods(upgrades, GoodsCount);
    reader.Goods(totems, GoodsCount);
    reader.Ints(slotTotems);
    reader.Ints(slotUpgrades);
    reader.Value(stageProgress);
    reader.Value(levelProgress);
    reader.Value(stage);
    reader.Ints(trophies);
    reader.Value(reservedInt);
    reader.Flag(stageEntered);
    reader.Value(levelsWithoutSpells);
    reader.Value(spellsCast);
    reader.Ints(wonLevels);
    reader.Value(coinsCollected);
    reader.Medals(medals);
    reader.Strings(reservedStrings);
    reader.Hints(hintsShown);
    reader.FlagMap(dialogsShown);
    reader.FlagMap(minigamesDone);
    // Ints accepts a list of any length, so the number of trophies is checked here; the goods
    // lists were already checked by the reader.
    if (!reader.IsWhole() || trophies.size() != TrophyCount) {
        return false;
    }

    // Nothing below can refuse the body, so the members change together or not at all.
    m_reserved64 = reserved64;
    m_coins = coins;
    m_score = score;
    m_bonuses = std::move(bonuses);
    m_upgrades = std::move(upgrades);
    m_totems = std::move(totems);
    m_slot_totems = std::move(slotTotems);
    m_slot_upgrades = std::move(slotUpgrades);
    m_stage_progress = stageProgress;
    m_level_progress = levelProgress;
    m_stage = stage;
    m_trophies = std::move(trophies);
    m_reserved_int = reservedInt;
    m_stage_entered = stageEntered;
    m_levels_without_spells = levelsWithoutSpells;
    m_spells_cast = spellsCast;
    m_won_levels = std::move(wonLevels);
    m_coins_collected = coinsCollected;
    m_medals = std::move(medals);
    m_reserved_strings = std::move(reservedStrings);
    // Files of fewer hint kinds are read as they are; kinds they never knew are not shown yet.
    m_hints_shown = std::move(hintsShown);
    // Fills a shorter list with false and cuts a longer one to HintCount, so hint numbers below
    // HintCount are valid indexes.
    m_hints_shown.resize(HintCount, false);
    m_dialogs_shown = std::move(dialogsShown);
    m_minigames_done = std::move(minigamesDone);
    // The developer flag is not stored; it follows from the name the profile has at this point.
    m_developer = m_name == GetDeveloperProfileName();
    // Runs last because it works on the members, not on the local copies.
    ClampLoadedValues();
    return true;
}

// The board, the panel, the stage flow and the shop index tables with these values unchecked.
void Profile::ClampLoadedValues()
{
    ClampGoods(m_bonuses);
    ClampGoods(m_upgrades);
    ClampGoods(m_totems);
    // Slot lists hold item numbers used as indexes, so they are filtered against the number of
    // existing items.
    DropOutOfRange(m_slot_totems, TotemCount);
    DropOutOfRange(m_slot_upgrades, SlotUpgradeCount);
    for (std::int32_t& grade : m_trophies) {
        grade = std::clamp(grade, 0, MaxGrade);
    }
    for (auto& [key, medal] : m_medals) {
        medal = std::clamp(medal, 0, MaxGrade);
    }

    const std::vector<StageRecord>& stages = GameLogicConfig::Instance()->m_stages;
    if (stages.empty()) {
        // Without a configuration there is nothing to measure against; the fields are kept.
        return;
    }
    const auto stageCount = static_cast<std::int32_t>(stages.size());
    // The stage count itself means every stage is done.
    m_stage_progress = std::clamp(m_stage_progress, 0, stageCount);
    // Unlike the progress, the stage must be a real index: with 6 stages it ends up between 0 and
    // 5, while the progress may be 6.
    m_stage = std::clamp(m_stage, 0, stageCount - 1);
    // The progress was clamped above, so it is a valid index unless it equals the stage count;
    // then there is no newest stage, and 0 levels are assumed.
    const std::int32_t newestLevels = m_stage_progress < stageCount
        ? static_cast<std::int32_t>(stages[static_cast<std::size_t>(m_stage_progress)].levels.size())
        : 0;
    // A newest stage of 12 levels allows 0 to 11. The inner max keeps the upper bound at 0 when
    // there are no levels, since std::clamp is undefined for an upper bound below the lower one.
    m_level_progress = std::clamp(m_level_progress, 0, std::max(newestLevels - 1, 0));
}

float Profile::GetUpgradeValue(const std::int32_t& upgrade) const
{
    const std::vector<std::vector<float>> tables = GameLogicConfig::Instance()->GetUpgradeTables();
    // The upgrade number picks both a table row and a goods entry, so it has to lie inside both
    // lists; otherwise the value is 0.
    if (upgrade < 0 || static_cast<std::size_t>(upgrade) >= tables.size()
        || static_cast<std::size_t>(upgrade) >= m_upgrades.size()) {
        return 0.0f;
    }
    const std::vector<float>& row = tables[static_cast<std::size_t>(upgrade)];
    const std::int32_t level = m_upgrades[static_cast<std::size_t>(upgrade)].level;
    // The level is the column: in a row of 3 values, level 2 gives the last one and level 3 gives
    // 0. This check is needed beside ClampGoods because rows come from the configuration and may
    // be shorter than MaxGoodsLevel allows.
    return level >= 0 && static_cast<std::size_t>(level) < row.size() ? row[static_cast<std::size_t>(level)] : 0.0f;
}
