#include "game/board/ChipItem.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LevelResource.h"
#include "game/flow/GameLogicConfig.h"
#include "tests/game/board/ChipFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ChipBoardTest = ChipFixture;

// The first level of the journal that has stones, ice and tough layers come.
LevelRecord LevelWithEveryExtra()
{
    for (const StageRecord& stage : GameLogicConfig::Instance()->m_stages) {
        for (const LevelRecord& level : stage.levels) {
            if (level.stone > 0 && level.ice > 0 && level.tough > 0)
                return level;
        }
    }
    ADD_FAILURE() << "no level with every extra";
    return {};
}

int CountOnBoard(int index, bool (*counts)(int))
{
    int count = 0;
    for (const Cell* cell : CellManager::Instance()->GetCells())
        count += cell->GetChip() != nullptr && counts(cell->GetChip()->GetAttribute(index)) ? 1 : 0;
    return count;
}

bool IsStone(int colour)
{
    return colour == kChipStone;
}

bool IsSet(int value)
{
    return value != 0;
}

// A swappable connection whose two cells hold idle chips and are not `avoid`.
Connection* FreeConnection(const Cell* avoid = nullptr)
{
    for (Connection* connection : ConnectionManager::Instance()->GetConnections()) {
        Cell* a = connection->GetCell(0);
        Cell* b = connection->GetCell(1);
        if (a != avoid && b != avoid && a->HasIdleChip() && b->HasIdleChip() && connection->GetPath(a, b) != nullptr
            && a->GetChip()->GetAttribute(kChipIce) == 0 && b->GetChip()->GetAttribute(kChipIce) == 0)
            return connection;
    }
    return nullptr;
}

void ExpectOnCell(const Chip* chip, const Cell* cell, const char* what)
{
    EXPECT_EQ(chip->GetCell(), cell) << what;
    EXPECT_EQ(cell->GetChip(), chip) << what;
    EXPECT_NEAR(chip->GetPosition().x, cell->GetX(), 0.01f) << what;
    EXPECT_NEAR(chip->GetPosition().y, cell->GetY(), 0.01f) << what;
    EXPECT_EQ(chip->GetStateId(), kChipStateNone) << what;
}

TEST_F(ChipBoardTest, ASampleLevelFillsSwapsScoresAndDraws)
{
    const LevelRecord record = LevelWithEveryExtra();
    const cResourcePtr<LevelResource> level("levels\\" + record.fileName);
    ASSERT_TRUE(level);
    BuildLevel(level->GetData(), record);
    ChipManager* chips = ChipManager::Instance();
    CellManager* cells = CellManager::Instance();
    const auto settle = [this](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            Step(20);
    };

    // The refill's first pass: a chip of some colour on every playable cell.
    int placed = 0;
    for (Cell* cell : cells->GetCells()) {
        if (!cell->IsPlayable())
            continue;
        Chip* chip = Spawn(cell, placed % kChipColourCount);
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(chip->IsVisible());
        ++placed;
    }
    // One chip per cell record, the roots of the move lines included.
    EXPECT_EQ(chips->GetPool().size(), cells->GetCells().size());
    const std::size_t roots = cells->GetCells().size() - static_cast<std::size_t>(placed);
    EXPECT_EQ(chips->GetFreeList().size(), roots);
    // The level file's extras and the chances' alike.
    EXPECT_EQ(chips->m_stones.on_board, CountOnBoard(kChipColour, IsStone));
    EXPECT_EQ(chips->m_ice.on_board, CountOnBoard(kChipIce, IsSet));
    EXPECT_EQ(chips->m_tough.on_board, CountOnBoard(kChipTough, IsSet));
    EXPECT_EQ(chips->m_keys.on_board, CountOnBoard(kChipKey, IsSet));
    EXPECT_GT(chips->m_stones.on_board + chips->m_ice.on_board + chips->m_tough.on_board, 0);
    EXPECT_GT(chips->m_keys.on_board, 0);
    Step(20);
    EXPECT_TRUE(chips->m_all_idle);
    cells->UpdateBoardFlags();
    EXPECT_TRUE(cells->AreAllChipsIdle());
    EXPECT_FALSE(cells->IsAnyCellEmpty());

    // A swap that stands, through the cells.
    Connection* swap = FreeConnection();
    ASSERT_NE(swap, nullptr);
    Cell* a = swap->GetCell(0);
    Cell* b = swap->GetCell(1);
    Chip* fromA = a->GetChip();
    Chip* fromB = b->GetChip();
    ASSERT_TRUE(a->SwapChips(b));
    a->StartSwap(swap);
    EXPECT_TRUE(a->m_swapped && b->m_swapped);
    EXPECT_EQ(fromA->GetStateId(), kChipStateSwap);
    Step(20);
    EXPECT_FALSE(chips->m_all_idle);
    settle(20);
    EXPECT_TRUE(chips->m_all_idle);
    ExpectOnCell(fromA, b, "the chip from the first cell");
    ExpectOnCell(fromB, a, "the chip from the second cell");

    // A refused swap goes there and back.
    Connection* refused = FreeConnection(a);
    ASSERT_NE(refused, nullptr);
    Cell* c = refused->GetCell(0);
    Chip* stays = c->GetChip();
    c->StartUnswap(refused);
    EXPECT_EQ(stays->GetStateId(), kChipStateUnswap);
    settle(40);
    ExpectOnCell(stays, c, "the unswapped chip");

    // Three chips scored in a run: a plain one, one with a key, one under ice.
    std::vector<Chip*> scored;
    for (Cell* cell : cells->GetCells()) {
        Chip* chip = cell->GetChip();
        if (chip != nullptr && scored.size() < 3 && chip->GetAttribute(kChipColour) < kChipColourCount
            && chip->GetAttribute(kChipIce) == 0 && chip->GetAttribute(kChipTough) == 0
            && chip->GetAttribute(kChipKey) == 0)
            scored.push_back(chip);
    }
    ASSERT_EQ(scored.size(), 3u);
    Give(scored[1], kChipKey, 1);
    Give(scored[2], kChipIce, 1);
    const int keysBefore = chips->m_keys.on_board;
    const int iceBefore = chips->m_ice.on_board;
    GamePanel* panel = GamePanel::Instance();
    // Room in the flask, which holds nothing before a level gives it its mana.
    panel->m_mana_maximum = 1000.0f;
    const int score = panel->m_score;
    const float mana = panel->m_mana;
    const Cell* iced = scored[2]->GetCell();
    for (Chip* chip : scored) {
        chip->SetMarked(true);
        chip->SetDestroyReason(kDestroyMatched);
        chip->StartScore();
    }
    EXPECT_EQ(panel->m_score - score, 10 + 100 + 1000);
    Step(20);
    EXPECT_EQ(scored[0]->GetStateId(), kChipStateScore);
    settle(30);
    EXPECT_TRUE(scored[0]->IsFree());
    EXPECT_TRUE(scored[1]->IsFree());
    ExpectOnCell(scored[2], iced, "the chip whose ice took the hit");
    EXPECT_EQ(scored[2]->GetAttribute(kChipIce), 0);
    EXPECT_EQ(chips->m_keys.on_board, keysBefore - 1);
    EXPECT_EQ(chips->m_ice.on_board, iceBefore - 1);
    EXPECT_FLOAT_EQ(panel->m_mana - mana, 6.0f);
    EXPECT_EQ(chips->GetFreeList().size(), roots + 2);
    cells->UpdateBoardFlags();
    EXPECT_TRUE(cells->IsAnyCellEmpty());

    // One frame of the chips: each colour's cell of the chip picture, cell 7 for a stone, and
    // ice and a key drawn over their chips. The chips are dressed well apart from each other.
    struct Look {
        int colour, key, ice;
        Rgb centre;
        const char* what;
    };
    const Look looks[] {
        { 0, 0, 0, Rgb { 255, 0, 0 }, "colour 0" },
        { 1, 0, 0, Rgb { 0, 255, 0 }, "colour 1" },
        { 2, 0, 0, Rgb { 0, 0, 255 }, "colour 2" },
        { 3, 0, 0, Rgb { 255, 255, 0 }, "colour 3" },
        { 4, 0, 0, Rgb { 0, 255, 255 }, "colour 4" },
        { kChipStone, 0, 0, Rgb { 127, 63, 0 }, "a stone" },
        { 2, 0, 1, Rgb { 191, 229, 255 }, "ice over a colour-2 chip" },
        { 3, 1, 0, Rgb { 255, 0, 0 }, "the crystal over a colour-3 key chip" },
    };
    std::vector<Chip*> dressed;
    for (Cell* cell : cells->GetCells()) {
        Chip* chip = cell->GetChip();
        if (chip == nullptr || dressed.size() == std::size(looks))
            continue;
        bool apart = true;
        for (const Chip* other : dressed)
            apart = apart && (other->GetPosition() - chip->GetPosition()).Length() > 120.0f;
        if (apart)
            dressed.push_back(chip);
    }
    ASSERT_EQ(dressed.size(), std::size(looks));
    for (std::size_t i = 0; i < dressed.size(); ++i) {
        Chip* chip = dressed[i];
        for (const int index : { kChipTough, kChipBomb })
            chip->SetAttribute(index, 0);
        chip->SetAttribute(kChipColour, looks[i].colour);
        chip->SetAttribute(kChipKey, looks[i].key);
        chip->SetAttribute(kChipIce, looks[i].ice);
        chip->Refresh();
    }
    // Past the crystal's appear delay and the last explosions.
    settle(100);
    ASSERT_TRUE(ExplosionManager::Instance()->IsEmpty());
    RenderBoard();
    for (std::size_t i = 0; i < dressed.size(); ++i) {
        const Vector3 at = dressed[i]->GetPosition();
        ExpectRgb(PixelAt(at.x, at.y), looks[i].centre, looks[i].what, 24);
    }
    // Beside the key's crystal the key chip shows its own colour: at this size, the outline of
    // colour 3's diamond, the colour darkened.
    const Vector3 key = dressed.back()->GetPosition();
    ExpectRgb(PixelAt(key.x + 12.0f, key.y), Rgb { 89, 89, 0 }, "beside the crystal", 24);
}

// Without the chip forms the registry has no chip models: the layers hold empty models, draw
// nothing, and the chips play on.
TEST_F(ChipBoardTest, ChipsWithoutTheirModelsDrawNothingAndPlayOn)
{
    delete ChipManager::Instance();
    m_forms.clear();
    std::string log = CaptureLog([&] { BuildLevel("board grid 6 3\nat 5 2 k\n"); });
    EXPECT_NE(log.find("chips\\chips\\i_chip not registered"), std::string::npos) << log;
    const std::vector<Cell*> cells = PlainCells();
    std::vector<Chip*> chips;
    for (std::size_t i = 0; i < 4; ++i)
        chips.push_back(Spawn(cells[i], static_cast<int>(i)));
    Give(chips[1], kChipKey, 2);
    Give(chips[2], kChipIce, 1);
    Give(chips[3], kChipTough, 1);
    for (Chip* chip : chips) {
        chip->SetMarked(true);
        chip->StartScore();
    }
    for (int frame = 0; frame < 40; ++frame)
        Step(20);
    EXPECT_TRUE(chips[0]->IsFree());
    EXPECT_EQ(chips[1]->GetAttribute(kChipKey), 1);
    EXPECT_EQ(chips[2]->GetAttribute(kChipIce), 0);
    EXPECT_EQ(chips[3]->GetAttribute(kChipTough), 0);
    // Once the burst of the destroyed chip has faded.
    for (int frame = 0; frame < 300; ++frame)
        Step(20);
    RenderBoard();
    // The key's crystal comes from its scene, not the registry, and still shows.
    for (std::size_t i = 2; i < chips.size(); ++i) {
        const Vector3 at = chips[i]->GetPosition();
        ExpectRgb(PixelAt(at.x, at.y), Rgb { 0, 0, 0 }, "a chip without models", 24);
    }
}

// At exit the registry deletes the chip manager right before the cells, with chips on them.
TEST_F(ChipBoardTest, ExitWithChipsOnTheBoardEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::vector<Cell*> cells = PlainCells();
            for (std::size_t i = 0; i < cells.size(); ++i)
                Spawn(cells[i], static_cast<int>(i % 5));
            Give(cells[0]->GetChip(), kChipKey, 1);
            cells[1]->GetChip()->SetMarked(true);
            cells[1]->GetChip()->StartScore();
            Step(20);
            RenderBoard();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
