#pragma once

#include "engine/core/Vector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cStream;

// A cell's kind that never holds a chip; every other kind is playable.
constexpr std::int32_t kCellNotPlayable = 1;

// One cell as stored: 32 bytes, little-endian. The last three fields are in file order, which
// is not the order of the chip attributes they feed (tough 2, ice 3, bomb 4).
struct CellRecord {
    float x { 0.0f };
    float y { 0.0f };
    std::int32_t kind { 0 };
    // Attribute 0 of the first chip; 0 keeps the chip's own colour.
    std::int32_t color { 0 };
    // 1 = a key.
    std::int32_t key { 0 };
    std::int32_t bomb { 0 };
    std::int32_t tough { 0 };
    std::int32_t ice { 0 };

    bool operator==(const CellRecord&) const = default;
};
static_assert(sizeof(CellRecord) == 32);

// One connection as held in memory: 28 bytes. The offsets are the curve's control points
// relative to their cells.
struct ConnectionRecord {
    std::int32_t cellA { 0 };
    std::int32_t cellB { 0 };
    Vector2 offsetA;
    Vector2 offsetB;
    // 1 = no swap along this connection.
    std::int32_t unswappable { 0 };

    bool operator==(const ConnectionRecord& other) const
    {
        return cellA == other.cellA && cellB == other.cellB && offsetA.x == other.offsetA.x
            && offsetA.y == other.offsetA.y && offsetB.x == other.offsetB.x && offsetB.y == other.offsetB.y
            && unswappable == other.unswappable;
    }
};
static_assert(sizeof(ConnectionRecord) == 28);

using CellIndexList = std::vector<std::int32_t>;

// The board geometry of a level file ("blf"). Version 10 and older store name lists that are
// skipped and four padding bytes per connection; version 11 and newer name a path form
// instead. A cell's index is its position in `cells`.
struct LevelData {
    // The version Write uses unless told otherwise.
    static constexpr std::uint32_t kCurrentVersion = 11;

    // Replaces the record with the file read from the stream's position. A file that is not a
    // level, ends early, announces more than it holds, points outside the cell list, holds a
    // position or offset that is not a finite number, or has a link or move line whose
    // consecutive cells no connection joins is refused with one error entry naming
    // `resourceName`, and leaves the record empty.
    bool Read(cStream& stream, const std::string& resourceName);
    // The record in the layout of `version` (10 or older: the old one). The old layout's name
    // lists are written as one short name per cell and per link.
    void Write(cStream& stream, std::uint32_t version = kCurrentVersion) const;
    void Clear();

    bool HasSameBoard(const LevelData& other) const
    {
        return cells == other.cells && connections == other.connections && moveLines == other.moveLines
            && links == other.links;
    }

    std::uint64_t trailerValue { 0 };
    std::vector<CellRecord> cells;
    std::vector<ConnectionRecord> connections;
    std::vector<CellIndexList> moveLines;
    std::vector<CellIndexList> links;
    // Name of the GUI form drawn over the board; empty for none.
    std::string pathFormName;
    std::uint32_t optionValue1 { 0 };
    std::uint32_t optionValue2 { 0 };
    std::array<std::uint8_t, 6> optionBytes {};
};
