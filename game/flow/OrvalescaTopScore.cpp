/*
 * Keeps a ranked list of scores and the best score and time per level, seeds both, and stores them
 * in a stream. Construction fills the tables through UpdateLevelRecord and AddScore, then
 * publishes the table in CurrentTopScore. Load parses the layout that Save writes into local
 * copies and moves them into the members only after the last read has succeeded.
 */
#include "game/flow/OrvalescaTopScore.h"

#include "engine/core/XmlNode.h"
#include "engine/core/cStream.h"
#include "engine/gui/TextTable.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cXmlResource.h"

#include <utility>

OrvalescaTopScore* CurrentTopScore { nullptr };

namespace {

// The seeded records of a level the configuration gives no figures for.
constexpr std::int32_t DefaultLevelScore { 100 };
constexpr float DefaultLevelTime { 100.0f };

// The seeded holder of the level records; empty, as a missing text is, without a text table.
WString ExpertName()
{
    return LocalizedText("expert");
}

constexpr std::int32_t SeedScores[] = { 1000000, 500000, 100000, 50000, 10000, 5000, 1000, 500, 100, 10 };

// The fewest bytes one stored entry takes: score and name length; key, score, time and two
// name lengths.
constexpr std::uint32_t MinTopTenEntryBytes { 8 };
constexpr std::uint32_t MinLevelRecordBytes { 20 };

} // namespace

OrvalescaTopScore::OrvalescaTopScore()
{
    SeedLevelRecords();
    for (const std::int32_t score : SeedScores) {
        AddScore(SeedName, score);
    }
    CurrentTopScore = this;
}

OrvalescaTopScore::~OrvalescaTopScore()
{
    // A table made later may have taken the pointer over, and destroying an older one must not
    // clear it.
    if (CurrentTopScore == this) {
        CurrentTopScore = nullptr;
    }
}

void OrvalescaTopScore::SeedLevelRecords()
{
    cResourcePtr<cXmlResource> stages("game_config\\stages");
    // Without the stage configuration the level records stay empty; the constructor still seeds
    // the top ten.
    if (stages.IsEmpty()) {
        return;
    }
    const WString expert = ExpertName();
    std::int32_t stageIndex = 0;
    for (const XmlNode* stage = stages->GetRoot().FirstChild(); stage != nullptr;
         stage = stage->NextSibling(), ++stageIndex) {
        std::int32_t levelIndex = 0;
        for (const XmlNode* level = stage->FirstChild(); level != nullptr; level = level->NextSibling(), ++levelIndex) {
            const XmlNode* score = level->FindAttribute("bestscore");
            // Keys come from positions in the configuration: the third level of the second stage
            // gets 1 * 1000 + 2 = 1002. Reordering stages or levels therefore attaches stored
            // records to different levels.
            UpdateLevelRecord(stageIndex * 1000 + levelIndex, expert,
                score != nullptr ? StringToInt(score->value) : DefaultLevelScore,
                XmlGetFloat(level, "besttime", DefaultLevelTime));
        }
    }
}

void OrvalescaTopScore::Save(cStream& stream)
{
    TopScore::Save(stream);
    WriteValue(stream, static_cast<std::uint32_t>(m_top_ten.size()));
    for (const auto& [score, name] : m_top_ten) {
        WriteValue(stream, score);
        WriteWString(stream, name);
    }
    WriteValue(stream, static_cast<std::uint32_t>(m_level_records.size()));
    for (const auto& [key, record] : m_level_records) {
        WriteValue(stream, key);
        WriteValue(stream, record.best_score);
        WriteValue(stream, record.best_time);
        WriteWString(stream, record.best_score_name);
        WriteWString(stream, record.best_time_name);
    }
}

bool OrvalescaTopScore::Load(cStream& stream)
{
    // Read into copies first: a table refused halfway keeps its defaults.
    TopScore base;
    if (!base.Load(stream)) {
        return false;
    }
    std::multimap<std::int32_t, WString> topTen;
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, MinTopTenEntryBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t score = 0;
        WString name;
        if (!ReadValue(stream, score) || !ReadWString(stream, name)) {
            return false;
        }
        // Save writes the entries in ascending order, so the end is the fitting hint, and equal
        // scores keep their stored order.
        topTen.emplace_hint(topTen.end(), score, std::move(name));
    }
    std::map<std::int32_t, LevelBest> records;
    if (!ReadCount(stream, count, MinLevelRecordBytes)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t key = 0;
        LevelBest record;
        if (!ReadValue(stream, key) || !ReadValue(stream, record.best_score) || !ReadValue(stream, record.best_time)
            || !ReadWString(stream, record.best_score_name) || !ReadWString(stream, record.best_time_name)) {
            return false;
        }
        // A key stored twice keeps its first record.
        records.emplace(key, std::move(record));
    }

    m_reserved64 = base.m_reserved64;
    m_name = std::move(base.m_name);
    m_score = base.m_score;
    m_top_ten = std::move(topTen);
    // The stored records replace the seeded ones and are not merged with them: a level absent from
    // the stream has no record until UpdateLevelRecord makes one.
    m_level_records = std::move(records);
    return true;
}

std::int32_t OrvalescaTopScore::CheckRecordsTrophy(const WString& name) const
{
    // Walks down from the highest score while the grade falls from 3 to 1. With 1000000, 600000
    // and 500000 on top, the holder of 600000 gets 2; a name holding both first and second place
    // gets 3, as the first match returns.
    std::int32_t grade = 3;
    for (auto entry = m_top_ten.rbegin(); entry != m_top_ten.rend() && grade > 0; ++entry, --grade) {
        if (entry->second == name) {
            return grade;
        }
    }
    return 0;
}

void OrvalescaTopScore::AddScore(const WString& name, std::int32_t score)
{
    // A multimap inserts after the equal keys it holds.
    m_top_ten.emplace(score, name);
    // The map's first entry is the lowest and, among equals, the oldest. Adding 10 to the seeded
    // table drops the seeded 10 and keeps the new one, while adding 5 drops the 5 itself.
    while (m_top_ten.size() > TopTenSize) {
        m_top_ten.erase(m_top_ten.begin());
    }
}

void OrvalescaTopScore::UpdateLevelRecord(std::int32_t levelKey, const WString& name, std::int32_t score, float time)
{
    // Indexing creates a missing record with score 0 and time FLT_MAX, so a first positive score
    // and any ordinary time are taken. A first score of 0 leaves the score's holder empty.
    LevelBest& record = m_level_records[levelKey];
    if (record.best_score < score) {
        record.best_score = score;
        record.best_score_name = name;
    }
    if (time < record.best_time) {
        record.best_time = time;
        record.best_time_name = name;
    }
}

const LevelBest* OrvalescaTopScore::FindLevelRecord(std::int32_t levelKey) const
{
    const auto found = m_level_records.find(levelKey);
    return found != m_level_records.end() ? &found->second : nullptr;
}
