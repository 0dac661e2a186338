#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/TopScore.h"

#include <cfloat>
#include <cstdint>
#include <map>

// The best score and the best time ever reached on one level, with their holders.
struct LevelBest {
    // Seconds; lower is better.
    float best_time { FLT_MAX };
    WString best_time_name;
    // Higher is better.
    std::int32_t best_score { 0 };
    WString best_score_name;
};

// The game's one score table: the top ten and every level's records. A new table is seeded
// from the stage configuration and a fixed holder, so a new installation already shows ten
// entries and a target for every level.
class OrvalescaTopScore final : public GameFramework::TopScore
{
public:
    static constexpr std::size_t TopTenSize { 10 };
    // Holder of the seeded top ten.
    static constexpr const char16_t* SeedName { u"Halvernox Play" };

    // The defaults; the new table becomes CurrentTopScore.
    OrvalescaTopScore();
    // Clears CurrentTopScore when it is this table.
    ~OrvalescaTopScore() override;

    void Save(cStream& stream) override;
    // Replaces both tables with the stored ones. False, with the table as it was, when the
    // stored data is cut short or a count runs past the end.
    bool Load(cStream& stream) override;

    // The grade of the "records" trophy the name holds: 3, 2 or 1 for the first of the three
    // highest entries that is the name's, 0 when none is.
    std::int32_t CheckRecordsTrophy(const WString& name) const;
    // Placed after every entry of the same score; then the lowest (and among equal lowest, the
    // oldest) go until ten are left.
    void AddScore(const WString& name, std::int32_t score);
    // Each record changes only on a strict improvement.
    void UpdateLevelRecord(std::int32_t levelKey, const WString& name, std::int32_t score, float time);
    // Null when the level has no record yet.
    const LevelBest* FindLevelRecord(std::int32_t levelKey) const;

    // Ascending by score; equal scores in the order they came.
    std::multimap<std::int32_t, WString> m_top_ten;
    // By level key, stage index * 1000 + level index.
    std::map<std::int32_t, LevelBest> m_level_records;

private:
    void SeedLevelRecords();
};

// The table the game uses: the one made last.
extern OrvalescaTopScore* CurrentTopScore;
