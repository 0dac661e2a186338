/*
 * Keeps the score tables in memory and stores them as a header, a count and the tables in order.
 * The creator makes each table, and the table reads and writes its own data on the shared stream,
 * so after one fails to load, the start of the next is unknown and the whole file is refused.
 */
#include "game/framework/TopScoreList.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/cMemoryStream.h"
#include "game/framework/PlayerFiles.h"
#include "game/framework/ProfileCreator.h"

namespace GameFramework {

TopScoreList::TopScoreList(ProfileCreator& creator)
    : m_creator(creator)
{
    CreateDirectoryTree(m_creator.GetFolder() + "\\usersdata");
    if (!Load()) {
        Save();
    }
    // A file may announce zero tables: Load then succeeds, Save is not called, and the list gets
    // its one table here, in memory only.
    if (m_entries.empty()) {
        m_entries.push_back(m_creator.CreateTopScore());
    }
}

std::string TopScoreList::GetFilePath() const
{
    return m_creator.GetFolder() + "\\usersdata\\topscores.hsf";
}

bool TopScoreList::Load()
{
    const std::string path = GetFilePath();
    cMemoryStream stream;
    if (!ReadPlayerFile(path, stream) || stream.GetSize() == 0) {
        return false;
    }
    if (!ReadFileHeader(stream, m_creator.GetSignature(), m_creator.GetVersion())) {
        KeepDamagedFile(path, stream, "not a top-score file of this version");
        return false;
    }
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, MinBytesPerTable)) {
        KeepDamagedFile(path, stream, "more tables announced than the file holds");
        return false;
    }
    std::vector<std::unique_ptr<TopScore>> tables;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<TopScore> table = m_creator.CreateTopScore();
        if (!table->Load(stream)) {
            // The tables made so far go too: a half-read file is not half kept.
            KeepDamagedFile(path, stream, "damaged score table");
            return false;
        }
        tables.push_back(std::move(table));
    }
    // The list is replaced only here, so a false return leaves the earlier tables in place.
    m_entries = std::move(tables);
    return true;
}

bool TopScoreList::Save()
{
    cMemoryStream stream;
    WriteFileHeader(stream, m_creator.GetSignature(), m_creator.GetVersion());
    if (m_entries.empty()) {
        m_entries.push_back(m_creator.CreateTopScore());
    }
    WriteValue(stream, static_cast<std::uint32_t>(m_entries.size()));
    for (const std::unique_ptr<TopScore>& table : m_entries) {
        table->Save(stream);
    }
    return WritePlayerFile(GetFilePath(), stream);
}

} // namespace GameFramework
