/*
 * Checks how cells are set up from level data and what they then do with chips. A test describes a
 * level, as a text grid or as cell and connection records, and passes it to BuildLevel; after that
 * it reaches the cells by index through the manager singletons. A key limit or level position has
 * to be in place before the build. Chips are put on cells by hand, so what a cell gives its first
 * chip can be read straight from that chip.
 */
#include "game/board/CellManager.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using CellManagerTest = BoardFixture;

CellRecord CellAt(float x, float y, std::int32_t kind = 0)
{
    CellRecord record;
    record.x = x;
    record.y = y;
    record.kind = kind;
    return record;
}

ConnectionRecord Join(std::int32_t a, std::int32_t b, std::int32_t unswappable = 0)
{
    ConnectionRecord record;
    record.cellA = a;
    record.cellB = b;
    record.unswappable = unswappable;
    return record;
}

// The index is the position of the cell's record in the level. The checked at() throws on a wrong
// index, even a negative one, which turns into a huge size_t.
Cell* CellOf(int index)
{
    return CellManager::Instance()->GetCells().at(static_cast<std::size_t>(index));
}

// A first chip on every cell, as the refill places them.
std::vector<std::unique_ptr<Chip>> PlaceFirstChips()
{
    // The cells get raw pointers while this vector owns the chips, so the caller has to keep it
    // while reading chips through the cells. Growth moves the owners, not the chips, and the
    // pointers stay valid.
    std::vector<std::unique_ptr<Chip>> chips;
    for (Cell* cell : CellManager::Instance()->GetCells()) {
        chips.push_back(std::make_unique<Chip>());
        cell->SetChip(chips.back().get());
    }
    return chips;
}

// Counts chips that carry a key, not keys: a double key, attribute value 2, adds 1.
int KeysOnChips(const std::vector<std::unique_ptr<Chip>>& chips)
{
    return static_cast<int>(
        std::count_if(chips.begin(), chips.end(), [](const auto& chip) { return chip->GetAttribute(kChipKey) != 0; }));
}

TEST_F(CellManagerTest, LevelKeyLimitReplacesTheKeysOfTheFile)
{
    LevelRecord level;
    level.keysCount = 3;
    BuildLevel("board grid 5 2\nat 0 0 k\nat 1 0 k\nat 2 0 k\nat 3 0 k\nat 4 0 k\n", level);
    EXPECT_EQ(CellManager::Instance()->GetKeyCount(), 3);
    const auto chips = PlaceFirstChips();
    EXPECT_EQ(KeysOnChips(chips), 0);
}

TEST_F(CellManagerTest, WithoutALimitSingleKeysCountAndADoubleKeyStaysOnItsChip)
{
    BuildLevel("board grid 3 2\nat 0 0 k\nat 1 0 k\nat 2 0 K\n");
    // The double key is left out of this count although its chip still gets it, hence 2 here and
    // three chips with a key below.
    EXPECT_EQ(CellManager::Instance()->GetKeyCount(), 2);
    const auto chips = PlaceFirstChips();
    EXPECT_EQ(KeysOnChips(chips), 3);
    const auto doubleKey
        = std::find_if(chips.begin(), chips.end(), [](const auto& chip) { return chip->GetAttribute(kChipKey) == 2; });
    EXPECT_NE(doubleKey, chips.end());
}

TEST_F(CellManagerTest, BoardIsCentredOnTheLevelPositionByItsPlayableCellsOnly)
{
    // The middle of the playable span is (400, 360), so the whole board moves by (+100, +40): 200
    // becomes 300 and the unplayable 1000 becomes 1100. Had the far cell counted, the middle would
    // be (600, 600) and the shift (-100, -200).
    GameLogicConfig::Instance()->m_level_position = Vector2 { 500.0f, 400.0f };
    LevelData data;
    // The playable cells span (200, 300) to (600, 420), around the level position; the far
    // unplayable one must not widen that.
    data.cells = { CellAt(200.0f, 300.0f), CellAt(600.0f, 420.0f), CellAt(1000.0f, 900.0f, kCellNotPlayable) };
    data.connections = { Join(0, 1), Join(1, 2) };
    BuildLevel(data);
    EXPECT_FLOAT_EQ(CellOf(0)->GetX(), 300.0f);
    EXPECT_FLOAT_EQ(CellOf(0)->GetY(), 340.0f);
    EXPECT_FLOAT_EQ(CellOf(1)->GetX(), 700.0f);
    EXPECT_FLOAT_EQ(CellOf(2)->GetX(), 1100.0f);
    EXPECT_FLOAT_EQ(CellOf(2)->GetY(), 940.0f);
    // The hit square moved with the cell.
    EXPECT_TRUE(CellOf(2)->Contains(Vector3 { 1100.0f, 940.0f, 0.0f }));

    // The unplayable cell is never empty and never a neighbour.
    CellManager::Instance()->UpdateBoardFlags();
    EXPECT_TRUE(CellManager::Instance()->IsAnyCellEmpty());
    Chip a;
    Chip b;
    CellOf(0)->SetChip(&a);
    CellOf(1)->SetChip(&b);
    // The flags are refreshed again now that both playable cells hold chips; cell 2 still has
    // none, yet the board no longer counts as having an empty cell.
    CellManager::Instance()->UpdateBoardFlags();
    EXPECT_FALSE(CellManager::Instance()->IsAnyCellEmpty());
    EXPECT_TRUE(CellManager::Instance()->AreAllChipsIdle());
    EXPECT_EQ(CellOf(1)->GetNeighbours(), std::vector<Cell*> { CellOf(0) });
    EXPECT_TRUE(CellOf(2)->GetNeighbours().empty());
}

TEST_F(CellManagerTest, OnlyTheUnswappableFlagOneKeepsCellsApart)
{
    LevelData data;
    data.cells = { CellAt(0.0f, 0.0f), CellAt(56.0f, 0.0f), CellAt(112.0f, 0.0f), CellAt(168.0f, 0.0f) };
    // Cell 0 has just the connection flagged 1 and ends up without neighbours, while a flag of 2
    // leaves cells 1 and 2 joined. The last two join one pair in opposite directions.
    data.connections = { Join(0, 1, 1), Join(1, 2, 2), Join(2, 3), Join(3, 2) };
    BuildLevel(data);
    EXPECT_TRUE(CellOf(0)->GetNeighbours().empty());
    EXPECT_EQ(CellOf(1)->GetNeighbours(), std::vector<Cell*> { CellOf(2) });
    // Two connections between the same cells make them neighbours twice.
    EXPECT_EQ(CellOf(3)->GetNeighbours(), (std::vector<Cell*> { CellOf(2), CellOf(2) }));
    EXPECT_EQ(ConnectionManager::Instance()->Find(CellOf(0), CellOf(1))->IsUnswappable(), 1);
}

TEST_F(CellManagerTest, CellIsHitUpToNineteenUnitsFromItsCentre)
{
    BuildLevel("board grid 3 3\nat 1 1 k\n");
    const Cell* cell = CellOf(4);
    const Vector3 centre = cell->GetPosition();
    struct Case {
        float dx;
        float dy;
        bool hit;
    };
    // The edge itself is a hit, and the corners show a square: (19, 19) is about 26.9 units from
    // the centre, farther than the missed (19.01, 0).
    for (const Case& c : { Case { 19.0f, 19.0f, true }, Case { -19.0f, -19.0f, true }, Case { 19.0f, -19.0f, true },
             Case { 19.01f, 0.0f, false }, Case { 0.0f, -19.01f, false } }) {
        EXPECT_EQ(cell->Contains(Vector3 { centre.x + c.dx, centre.y + c.dy, 0.0f }), c.hit) << c.dx << ", " << c.dy;
    }
}

TEST_F(CellManagerTest, FirstChipTakesTheCellsAttributesALaterOneKeepsItsOwn)
{
    LevelData data;
    CellRecord record = CellAt(0.0f, 0.0f);
    record.color = 3;
    record.key = 1;
    record.bomb = 2;
    record.tough = 1;
    record.ice = 1;
    CellRecord plain = CellAt(56.0f, 0.0f);
    data.cells = { record, plain };
    data.connections = { Join(0, 1) };
    BuildLevel(data);

    Chip first;
    first.SetAttribute(kChipColour, 1);
    CellOf(0)->SetChip(&first);
    EXPECT_EQ(first.GetCell(), CellOf(0));
    EXPECT_EQ((std::vector<int>(first.GetAttributes(), first.GetAttributes() + kChipAttributeCount)),
        (std::vector<int> { 3, 1, 1, 1, 2 }));

    // An initial colour of 0 keeps the chip's own.
    Chip own;
    own.SetAttribute(kChipColour, 4);
    CellOf(1)->SetChip(&own);
    EXPECT_EQ(own.GetAttribute(kChipColour), 4);

    Chip later;
    later.SetAttribute(kChipColour, 2);
    // The cell has already given its attributes away, so this chip keeps colour 2 and gets no key,
    // even with no SetChip(nullptr) in between.
    CellOf(0)->SetChip(&later);
    EXPECT_EQ(later.GetAttribute(kChipColour), 2);
    EXPECT_EQ(later.GetAttribute(kChipKey), 0);
    CellOf(0)->SetChip(nullptr);
    EXPECT_EQ(CellOf(0)->GetColour(), kChipNoColour);
}

TEST_F(CellManagerTest, SwapExchangesOnlyTwoChips)
{
    BuildLevel("board grid 3 1\nat 0 0 k\n");
    Chip a;
    Chip b;
    CellOf(0)->SetChip(&a);
    CellOf(1)->SetChip(&b);
    EXPECT_FALSE(CellOf(1)->SwapChips(CellOf(2)));
    EXPECT_EQ(CellOf(1)->GetChip(), &b);
    EXPECT_EQ(CellOf(2)->GetChip(), nullptr);

    ASSERT_TRUE(CellOf(0)->SwapChips(CellOf(1)));
    EXPECT_EQ(CellOf(0)->GetChip(), &b);
    EXPECT_EQ(b.GetCell(), CellOf(0));
    EXPECT_EQ(a.GetCell(), CellOf(1));

    CellOf(0)->StartSwap(ConnectionManager::Instance()->Find(CellOf(0), CellOf(1)));
    EXPECT_TRUE(CellOf(0)->m_swapped);
    EXPECT_TRUE(CellOf(1)->m_swapped);
}

// Initial colours and bombs index tables and texture cells further on; a file with others
// must not carry them to a chip.
TEST_F(CellManagerTest, AttributesOutsideTheirRangeBecomeZeroWithALogEntry)
{
    struct Case {
        std::int32_t color;
        std::int32_t bomb;
        int colorAfter;
        int bombAfter;
        std::size_t entries;
    };
    // Colours run from 0 to 11 and bombs from 0 to 3, with one warning for each value outside: -1
    // and 4 give two. A rejected colour reads 0 on the chip because a fresh chip has colour 0,
    // which an initial 0 leaves alone.
    for (const Case& c :
        { Case { 12, 0, 0, 0, 1 }, Case { -1, 4, 0, 0, 2 }, Case { 11, 3, 11, 3, 0 }, Case { 9, -2, 9, 0, 1 } }) {
        LevelData data;
        CellRecord record = CellAt(0.0f, 0.0f);
        record.color = c.color;
        record.bomb = c.bomb;
        data.cells = { record };
        const std::string log = CaptureLog([&] { BuildLevel(data); });
        EXPECT_EQ(CountOf(log, "Warning: CellManager"), c.entries) << log;
        Chip chip;
        CellOf(0)->SetChip(&chip);
        EXPECT_EQ(chip.GetAttribute(kChipColour), c.colorAfter) << c.color;
        EXPECT_EQ(chip.GetAttribute(kChipBomb), c.bombAfter) << c.bomb;
    }
}

} // namespace
