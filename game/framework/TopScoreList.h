#pragma once

#include "game/framework/TopScore.h"

#include <memory>
#include <string>
#include <vector>

namespace GameFramework {

class ProfileCreator;

// The score tables of the top-score file, made by the creator. It always holds at least one
// table once made. The file is read when the list is made and written whole, in one step, by
// Save; nothing is held open between.
class TopScoreList
{
public:
    // Reads the file; when it is missing or refused, writes one table with its defaults.
    explicit TopScoreList(ProfileCreator& creator);
    TopScoreList(const TopScoreList&) = delete;
    TopScoreList& operator=(const TopScoreList&) = delete;

    // False when there is no file or it was refused (kept aside and logged); no table is kept
    // from a refused file.
    bool Load();
    // False (logged) when the file could not be written.
    bool Save();

    const std::vector<std::unique_ptr<TopScore>>& GetEntries() const { return m_entries; }
    std::string GetFilePath() const;

    // Fewest bytes a stored table takes: the base's fields with an empty name. A derived
    // table's own data may be that short too (a table read with empty lists writes them back
    // empty), so asking more of each announced table would refuse files the list itself wrote.
    static constexpr std::uint32_t MinBytesPerTable { 16 };

private:
    ProfileCreator& m_creator;
    std::vector<std::unique_ptr<TopScore>> m_entries;
};

} // namespace GameFramework
