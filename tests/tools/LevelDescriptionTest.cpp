#include "tools/LevelDescription.h"

#include "engine/core/cMemoryStream.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

LevelData Build(const std::string& text)
{
    LevelData level;
    std::string error;
    EXPECT_TRUE(BuildLevelFromDescription(text, level, error)) << error;
    return level;
}

std::string Refusal(const std::string& text)
{
    LevelData level;
    std::string error;
    EXPECT_FALSE(BuildLevelFromDescription(text, level, error)) << text;
    return error;
}

float Distance(const CellRecord& a, const CellRecord& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

const ConnectionRecord* FindConnection(const LevelData& level, std::int32_t a, std::int32_t b)
{
    for (const ConnectionRecord& connection : level.connections) {
        if ((connection.cellA == a && connection.cellB == b) || (connection.cellA == b && connection.cellB == a)) {
            return &connection;
        }
    }
    return nullptr;
}

// What the board takes for granted of every level: the reader accepts it as written, every
// move line starts at a root that holds no chip, every pair of a move line or a link lies one
// spacing apart (up to `widest` on the outer rings of a ring board, whose rings all have the same
// number of cells) along exactly one connection, and no pair is joined twice.
void ExpectSoundBoard(const LevelData& level, float spacing, float widest = 0.0f)
{
    cMemoryStream bytes;
    level.Write(bytes);
    bytes.Seek(0, SEEK_FROM_START);
    LevelData read;
    std::string log = CaptureLog([&] { EXPECT_TRUE(read.Read(bytes, "levels\\described")); });
    EXPECT_EQ(log, "");

    std::set<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const ConnectionRecord& connection : level.connections) {
        EXPECT_TRUE(
            pairs.insert({ std::min(connection.cellA, connection.cellB), std::max(connection.cellA, connection.cellB) })
                .second)
            << "cells " << connection.cellA << " and " << connection.cellB << " are joined twice";
    }
    for (const CellIndexList& line : level.moveLines) {
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(level.cells[static_cast<std::size_t>(line[0])].kind, kCellNotPlayable);
        for (std::size_t i = 1; i < line.size(); ++i) {
            EXPECT_NE(level.cells[static_cast<std::size_t>(line[i])].kind, kCellNotPlayable);
        }
    }
    for (const auto* lists : { &level.moveLines, &level.links }) {
        for (const CellIndexList& list : *lists) {
            for (std::size_t i = 0; i + 1 < list.size(); ++i) {
                const CellRecord& a = level.cells[static_cast<std::size_t>(list[i])];
                const CellRecord& b = level.cells[static_cast<std::size_t>(list[i + 1])];
                EXPECT_GE(Distance(a, b), spacing * 0.999f) << list[i] << " to " << list[i + 1];
                EXPECT_LE(Distance(a, b), std::max(spacing, widest) * 1.001f) << list[i] << " to " << list[i + 1];
                EXPECT_NE(FindConnection(level, list[i], list[i + 1]), nullptr);
            }
        }
    }
}

std::size_t PlayableCount(const LevelData& level)
{
    std::size_t count = 0;
    for (const CellRecord& cell : level.cells) {
        count += cell.kind != kCellNotPlayable ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(LevelDescriptionTest, GridFallsDownItsColumnsAndLinksItsRowsAndColumns)
{
    const LevelData level = Build("board grid 4 3\nspacing 50\nat 0 0 k\nform forms\\path_2\n");
    ExpectSoundBoard(level, 50.0f);
    EXPECT_EQ(PlayableCount(level), 12u);
    EXPECT_EQ(level.cells.size(), 12u + 4u);
    EXPECT_EQ(level.pathFormName, "forms\\path_2");
    // Three rows and four columns, each a link.
    EXPECT_EQ(level.links.size(), 7u);
    ASSERT_EQ(level.moveLines.size(), 4u);
    for (const CellIndexList& line : level.moveLines) {
        ASSERT_EQ(line.size(), 4u);
        // The root one step above the top row, then downwards.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const CellRecord& upper = level.cells[static_cast<std::size_t>(line[i])];
            const CellRecord& lower = level.cells[static_cast<std::size_t>(line[i + 1])];
            EXPECT_FLOAT_EQ(upper.x, lower.x);
            EXPECT_FLOAT_EQ(upper.y - lower.y, 50.0f);
        }
    }
    // Straight connections: the control points a third of the way towards the other cell.
    const ConnectionRecord& first = level.connections.front();
    const CellRecord& a = level.cells[static_cast<std::size_t>(first.cellA)];
    const CellRecord& b = level.cells[static_cast<std::size_t>(first.cellB)];
    EXPECT_FLOAT_EQ(first.offsetA.x * 3.0f, b.x - a.x);
    EXPECT_FLOAT_EQ(first.offsetB.y * 3.0f, a.y - b.y);
}

TEST(LevelDescriptionTest, HolesSplitMoveLinesAndLinks)
{
    // A 3 x 5 grid with the middle of column 1 cut out: that column falls in two runs with a
    // root each, and its two halves are too short to be links.
    const LevelData level = Build("board grid 3 5\nhole 1 2\nat 0 0 k\n");
    ExpectSoundBoard(level, 56.0f);
    EXPECT_EQ(PlayableCount(level), 14u);
    EXPECT_EQ(level.moveLines.size(), 4u);
    // Five rows (the middle one of two cells is too short) and the two whole columns.
    EXPECT_EQ(level.links.size(), 4u + 2u);
    std::size_t shortLines = 0;
    for (const CellIndexList& line : level.moveLines) {
        shortLines += line.size() == 3 ? 1 : 0;
    }
    EXPECT_EQ(shortLines, 2u);
}

TEST(LevelDescriptionTest, HexLinksItsColumnsAndBothDiagonalsOneSpacingApart)
{
    const LevelData level = Build("board hex 2\nspacing 40\nat 0 0 k\n");
    ExpectSoundBoard(level, 40.0f);
    EXPECT_EQ(PlayableCount(level), 19u);
    // Five columns with a root each; five lines in each of the three directions.
    EXPECT_EQ(level.moveLines.size(), 5u);
    EXPECT_EQ(level.links.size(), 15u);
}

TEST(LevelDescriptionTest, RingsAreClosedLinksJoinedByArcs)
{
    const LevelData level = Build("board ring 3 8\nat 0 0 k\n");
    // Neighbours on the innermost ring are one spacing apart; the outer rings lie one spacing
    // further out each, with as many cells, so their neighbours are farther apart.
    const float halfAngle = 3.14159265f / 8.0f;
    const float inner = 56.0f / (2.0f * std::sin(halfAngle));
    ExpectSoundBoard(level, 56.0f, 2.0f * (inner + 2.0f * 56.0f) * std::sin(halfAngle));
    EXPECT_EQ(PlayableCount(level), 24u);
    // Chips fall inwards along the eight spokes, which are links too.
    EXPECT_EQ(level.moveLines.size(), 8u);
    ASSERT_EQ(level.links.size(), 3u + 8u);
    for (std::size_t ring = 0; ring < 3; ++ring) {
        const CellIndexList& link = level.links[ring];
        ASSERT_EQ(link.size(), 9u);
        EXPECT_EQ(link.front(), link.back());
        // The curve between two neighbours of a ring stays on the ring: its midpoint lies at the
        // ring's radius, not inside it (a control point turned the wrong way pulls it inwards).
        const CellRecord& a = level.cells[static_cast<std::size_t>(link[0])];
        const CellRecord& b = level.cells[static_cast<std::size_t>(link[1])];
        const ConnectionRecord* connection = FindConnection(level, link[0], link[1]);
        ASSERT_NE(connection, nullptr);
        const CellRecord& first = level.cells[static_cast<std::size_t>(connection->cellA)];
        const CellRecord& second = level.cells[static_cast<std::size_t>(connection->cellB)];
        const float p1x = first.x + connection->offsetA.x;
        const float p1y = first.y + connection->offsetA.y;
        const float p2x = second.x + connection->offsetB.x;
        const float p2y = second.y + connection->offsetB.y;
        const float midX = (first.x + 3.0f * p1x + 3.0f * p2x + second.x) / 8.0f;
        const float midY = (first.y + 3.0f * p1y + 3.0f * p2y + second.y) / 8.0f;
        const float radius = std::hypot(a.x, a.y);
        EXPECT_NEAR(std::hypot(midX, midY), radius, radius * 0.002f) << "ring " << ring;
        EXPECT_NEAR(std::hypot(b.x, b.y), radius, 0.01f);
    }
    // Each spoke falls from its root outside the outer ring towards the centre.
    for (const CellIndexList& line : level.moveLines) {
        ASSERT_EQ(line.size(), 4u);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const CellRecord& outer = level.cells[static_cast<std::size_t>(line[i])];
            const CellRecord& inner = level.cells[static_cast<std::size_t>(line[i + 1])];
            EXPECT_GT(std::hypot(outer.x, outer.y), std::hypot(inner.x, inner.y));
        }
    }
}

TEST(LevelDescriptionTest, MarksSetTheFirstChipOfTheirCell)
{
    const LevelData level = Build("board grid 3 1 # one row\nat 0 0 kit\nat 1 0 Ksx\nat 2 0 3d\n");
    ASSERT_GE(level.cells.size(), 3u);
    const CellRecord& first = level.cells[0];
    EXPECT_EQ(first.key, 1);
    EXPECT_EQ(first.ice, 1);
    EXPECT_EQ(first.tough, 1);
    EXPECT_EQ(first.color, 0);
    const CellRecord& second = level.cells[1];
    EXPECT_EQ(second.key, 2);
    EXPECT_EQ(second.color, 9);
    EXPECT_EQ(second.bomb, 2);
    const CellRecord& third = level.cells[2];
    EXPECT_EQ(third.color, 3);
    EXPECT_EQ(third.bomb, 3);
    EXPECT_EQ(third.key, 0);
}

TEST(LevelDescriptionTest, DescriptionsThatCannotBeBuiltAreRefusedNamingTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        { "board grid 3 3\n", "no key" },
        { "board grid 3 3\nat 0 0 k\nat 5 5 k\n", "line 3: no cell at 5 5" },
        { "board grid 3 3\nat 0 0 kz\n", "line 2: unknown mark" },
        { "board grid 3 3\nat 0 0 5\n", "line 2: unknown mark" },
        { "board grid 3 3\nat 0 0 k\nhole 4 0\n", "hole 4 0 is off the board" },
        { "# nothing\n", "no board" },
        { "board grid 3 0\n", "line 1: cannot read" },
        { "board square 3\n", "line 1: unknown board \"square\"" },
        { "board ring 2 8\nhole 0 0\nat 1 1 k\n", "ring boards have no holes" },
        { "board hex 2\nspacing -4\n", "line 2: cannot read" },
        { "board grid 3 3\ncolour 2\n", "line 2: unknown keyword \"colour\"" },
    };
    for (const auto& [text, message] : cases) {
        EXPECT_TRUE(Contains(Refusal(text), message)) << text << ": " << Refusal(text);
    }
}
