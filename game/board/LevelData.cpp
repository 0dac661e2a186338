#include "game/board/LevelData.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

#include <cmath>
#include <cstring>
#include <utility>

// A level file is a 13-byte header (u32 total size, the magic "XJBLF", u32 version), the cell
// records, the connections, the move lines and the links as counted lists, the path form's name
// (or, up to version 10, a list of names), and a 22-byte tail of values the board never reads.
//
// Nothing in the file is trusted: every count is checked against the bytes left before a list
// is allocated, every index against the cell list, every float for being finite, and the board
// graph for the one invariant the board relies on without checking (consecutive cells of a
// link or a move line are joined by a connection). A refused file leaves the record empty.

namespace {

constexpr char kMagic[5] = { 'X', 'J', 'B', 'L', 'F' };
constexpr std::uint32_t kLastOldVersion = 10;
constexpr std::uint32_t kHeaderSize = 13;
constexpr std::uint32_t kConnectionSize = 28;
constexpr std::uint32_t kOldConnectionPadding = 4;

bool IsOldLayout(std::uint32_t version)
{
    return version <= kLastOldVersion;
}

bool IsFinite(float value)
{
    return std::isfinite(value);
}

bool SkipShortStrings(cStream& stream)
{
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, 1)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t length = 0;
        if (!ReadValue(stream, length) || stream.GetBytesLeft() < length) {
            return false;
        }
        stream.Seek(length, SEEK_FROM_CURRENT);
    }
    return true;
}

bool ReadCell(cStream& stream, CellRecord& cell)
{
    return ReadValue(stream, cell) && IsFinite(cell.x) && IsFinite(cell.y);
}

bool IsCellIndex(std::int32_t index, std::size_t cellCount)
{
    return index >= 0 && static_cast<std::size_t>(index) < cellCount;
}

bool ReadConnection(cStream& stream, std::uint32_t version, std::size_t cellCount, ConnectionRecord& connection)
{
    if (!ReadValue(stream, connection)) {
        return false;
    }
    if (IsOldLayout(version)) {
        std::uint32_t padding = 0;
        if (!ReadValue(stream, padding)) {
            return false;
        }
    }
    return IsCellIndex(connection.cellA, cellCount) && IsCellIndex(connection.cellB, cellCount)
        && IsFinite(connection.offsetA.x) && IsFinite(connection.offsetA.y) && IsFinite(connection.offsetB.x)
        && IsFinite(connection.offsetB.y);
}

bool ReadIndexLists(cStream& stream, std::size_t cellCount, std::vector<CellIndexList>& lists)
{
    std::uint32_t count = 0;
    // Each list takes at least its own count.
    if (!ReadCount(stream, count, sizeof(std::uint32_t))) {
        return false;
    }
    lists.resize(count);
    for (CellIndexList& list : lists) {
        std::uint32_t length = 0;
        if (!ReadCount(stream, length, sizeof(std::int32_t))) {
            return false;
        }
        list.resize(length);
        for (std::int32_t& index : list) {
            if (!ReadValue(stream, index) || !IsCellIndex(index, cellCount)) {
                return false;
            }
        }
    }
    return true;
}

bool ReadBody(cStream& stream, std::uint32_t version, LevelData& level)
{
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, sizeof(CellRecord))) {
        return false;
    }
    level.cells.resize(count);
    for (CellRecord& cell : level.cells) {
        if (!ReadCell(stream, cell)) {
            return false;
        }
    }
    if (IsOldLayout(version) && !SkipShortStrings(stream)) {
        return false;
    }

    const std::uint32_t connectionSize = kConnectionSize + (IsOldLayout(version) ? kOldConnectionPadding : 0);
    if (!ReadCount(stream, count, connectionSize)) {
        return false;
    }
    level.connections.resize(count);
    for (ConnectionRecord& connection : level.connections) {
        if (!ReadConnection(stream, version, level.cells.size(), connection)) {
            return false;
        }
    }

    if (!ReadIndexLists(stream, level.cells.size(), level.moveLines)
        || !ReadIndexLists(stream, level.cells.size(), level.links)) {
        return false;
    }

    if (IsOldLayout(version)) {
        if (!SkipShortStrings(stream)) {
            return false;
        }
    } else if (!ReadString(stream, level.pathFormName)) {
        return false;
    }

    return ReadValue(stream, level.optionValue1) && ReadValue(stream, level.optionValue2)
        && ReadValue(stream, level.optionBytes) && ReadValue(stream, level.trailerValue);
}

bool AreJoined(const std::vector<ConnectionRecord>& connections, std::int32_t a, std::int32_t b)
{
    for (const ConnectionRecord& connection : connections) {
        if ((connection.cellA == a && connection.cellB == b) || (connection.cellA == b && connection.cellB == a)) {
            return true;
        }
    }
    return false;
}

// The board walks links (lightning, cross bombs) and move lines (falls) from connection to
// connection and takes a missing one for granted, so a level that breaks this is refused here.
bool CheckJoined(
    const LevelData& level, const std::vector<CellIndexList>& lists, const char* what, const std::string& resourceName)
{
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const CellIndexList& list = lists[i];
        for (std::size_t j = 0; j + 1 < list.size(); ++j) {
            if (!AreJoined(level.connections, list[j], list[j + 1])) {
                LOG_ERROR("Level \"%s\": %s %zu goes from cell %d to cell %d, which no connection joins",
                    resourceName.c_str(), what, i, list[j], list[j + 1]);
                return false;
            }
        }
    }
    return true;
}

bool CheckMoveLineLengths(const LevelData& level, const std::string& resourceName)
{
    for (std::size_t i = 0; i < level.moveLines.size(); ++i) {
        if (level.moveLines[i].size() < 2) {
            LOG_ERROR("Level \"%s\": move line %zu has fewer than two cells", resourceName.c_str(), i);
            return false;
        }
    }
    return true;
}

void WriteShortName(cStream& stream, const std::string& name)
{
    const auto length = static_cast<std::uint8_t>(name.size());
    WriteValue(stream, length);
    stream.Write(name.data(), length);
}

void WriteIndexLists(cStream& stream, const std::vector<CellIndexList>& lists)
{
    WriteValue(stream, static_cast<std::uint32_t>(lists.size()));
    for (const CellIndexList& list : lists) {
        WriteValue(stream, static_cast<std::uint32_t>(list.size()));
        for (const std::int32_t index : list) {
            WriteValue(stream, index);
        }
    }
}

} // namespace

bool LevelData::Read(cStream& stream, const std::string& resourceName)
{
    Clear();

    std::uint32_t totalSize = 0;
    char magic[sizeof(kMagic)] = {};
    std::uint32_t version = 0;
    const bool header = stream.GetBytesLeft() >= kHeaderSize && ReadValue(stream, totalSize)
        && stream.Read(magic, sizeof(magic)) == sizeof(magic) && ReadValue(stream, version);
    LevelData read;
    if (!header || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || !ReadBody(stream, version, read)) {
        LOG_ERROR("Incorrect \"%s\" file format", resourceName.c_str());
        return false;
    }
    if (!CheckMoveLineLengths(read, resourceName) || !CheckJoined(read, read.moveLines, "move line", resourceName)
        || !CheckJoined(read, read.links, "link", resourceName)) {
        return false;
    }
    *this = std::move(read);
    return true;
}

void LevelData::Write(cStream& stream, std::uint32_t version) const
{
    const std::uint32_t start = stream.Seek(0, SEEK_FROM_CURRENT);
    WriteValue(stream, std::uint32_t { 0 });
    stream.Write(kMagic, sizeof(kMagic));
    WriteValue(stream, version);

    WriteValue(stream, static_cast<std::uint32_t>(cells.size()));
    for (const CellRecord& cell : cells) {
        WriteValue(stream, cell);
    }
    if (IsOldLayout(version)) {
        WriteValue(stream, static_cast<std::uint32_t>(cells.size()));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            WriteShortName(stream, "cell" + std::to_string(i));
        }
    }

    WriteValue(stream, static_cast<std::uint32_t>(connections.size()));
    for (const ConnectionRecord& connection : connections) {
        WriteValue(stream, connection);
        if (IsOldLayout(version)) {
            WriteValue(stream, std::uint32_t { 0 });
        }
    }

    WriteIndexLists(stream, moveLines);
    WriteIndexLists(stream, links);

    if (IsOldLayout(version)) {
        WriteValue(stream, static_cast<std::uint32_t>(links.size()));
        for (std::size_t i = 0; i < links.size(); ++i) {
            WriteShortName(stream, "link" + std::to_string(i));
        }
    } else {
        WriteString(stream, pathFormName);
    }

    WriteValue(stream, optionValue1);
    WriteValue(stream, optionValue2);
    WriteValue(stream, optionBytes);
    WriteValue(stream, trailerValue);

    // The total size leads the file; readers never check it.
    const std::uint32_t end = stream.Seek(0, SEEK_FROM_CURRENT);
    stream.Seek(static_cast<std::int32_t>(start), SEEK_FROM_START);
    WriteValue(stream, end - start);
    stream.Seek(static_cast<std::int32_t>(end), SEEK_FROM_START);
}

void LevelData::Clear()
{
    *this = LevelData();
}
