/*
 * Casts spells on a live board and checks what they do to chips, mana, profile and selector. The
 * fixture lays out a board that settles without matches, so later changes come from the spell
 * under test. A choice goes in through the panel and the profile, a frame lets the selector pick
 * it up, clicks name the target cells, and further frames run the cast to its end. Selector and
 * panel carry their state from one case to the next, so a looping test finishes or cancels one
 * spell before it chooses another.
 */
#include "game/board/Spell.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "game/board/SpellForm.h"
#include "game/board/SpellSwap.h"
#include "game/framework/GameForm.h"
#include "tests/game/board/SelectorFixture.h"

#include <vector>

namespace {

using GameFramework::GameForm;

// These numbers index the profile's m_totems and are passed to the selector's GetSpell.
// m_selected_totem holds one of them, or -1 while nothing is chosen.
constexpr int kDiscard = 0;
constexpr int kExplosion = 1;
constexpr int kBomb = 2;
constexpr int kSwap = 3;
constexpr int kReshuffle = 4;

// Rows and columns of period two in four colours: no run, and no swap the tests make matches.
int QuietColour(int column, int row)
{
    // Rows read 0 1 0 1 and 2 3 2 3 in turn, so neighbours always differ. Column 3, row 3 gives 1
    // + 2 * 1 = 3.
    return (column % 2) + 2 * (row % 2);
}

class SpellTest : public SelectorFixture
{
protected:
    void SetUp() override
    {
        SelectorFixture::SetUp();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                Spawn(At(c, r), QuietColour(c, r));
        m_selector->Reset();
        Render();
        // A fatal failure here keeps the test body from running, so a test can count on a board at
        // rest.
        ASSERT_TRUE(Settle());
    }

    // The panel's choice, as a click on a totem icon makes it.
    void Choose(int totem, int level)
    {
        // The level is stored before the frame runs, so the frame that notices the choice already
        // finds it.
        m_profile.m_totems[static_cast<std::size_t>(totem)].level = level;
        GamePanel::Instance()->m_selected_totem = totem;
        Frame();
    }
    void Cancel()
    {
        GamePanel::Instance()->m_selected_totem = -1;
        Frame();
        EXPECT_EQ(m_selector->GetActiveSpell(), nullptr);
    }
    // Frames until the cast has ended; false after `limit`.
    bool FinishCast(int limit = 400)
    {
        for (int i = 0; i < limit && m_selector->IsSpellCasting(); ++i)
            Frame();
        // Asks the selector again instead of looking at the counter, so a cast that ends in the
        // last permitted frame still counts as ended.
        return !m_selector->IsSpellCasting();
    }
    Spell* SpellOf(int totem) const { return m_selector->GetSpell(totem); }
};

TEST_F(SpellTest, TheBombTakesWhatItsTotemLevelAllows)
{
    // Level 2 takes plain chips, level 3 adds keys and ice, level 4 adds tough chips and stone. An
    // attribute of -1 leaves the chip as it was spawned.
    const struct {
        int level;
        int attribute;
        int value;
        bool casts;
    } cases[] {
        { 2, kChipTough, 1, false },
        { 2, kChipKey, 1, false },
        { 2, kChipIce, 1, false },
        { 2, -1, 0, true },
        { 3, kChipKey, 1, true },
        { 3, kChipTough, 1, false },
        { 3, kChipIce, 1, true },
        { 3, kChipColour, kChipStone, false },
        { 4, kChipTough, 1, true },
        { 4, kChipColour, kChipStone, true },
    };
    // The cases walk along the row and wrap to the next one, so the attribute left on a refused
    // chip does not mix with the following case.
    int column = 0;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " attribute " << c.attribute);
        Cell* cell = At(column, row);
        if (++column == kColumns) {
            column = 0;
            ++row;
        }
        Chip* chip = cell->GetChip();
        ASSERT_NE(chip, nullptr);
        if (c.attribute >= 0)
            Give(chip, c.attribute, c.value);
        Frame();
        Choose(kBomb, c.level);
        ClickAt(cell);
        EXPECT_EQ(m_selector->IsSpellCasting(), c.casts);
        if (!c.casts) {
            // A refusal raises the hint and starts no cast, so the choice has to be taken back
            // before the next case.
            EXPECT_EQ(SpellOf(kBomb)->GetHintKind(), Spell::kBombRefusedHint);
            EXPECT_EQ(m_selector->m_tutorial_hint_id, Spell::kBombRefusedHint);
            Cancel();
            continue;
        }
        ASSERT_TRUE(FinishCast());
        // The pointer was taken before the click, so this follows the targeted chip whatever its
        // cell holds by now.
        EXPECT_EQ(chip->GetDestroyReason(), kDestroyBombSpell);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(GamePanel::Instance()->m_selected_totem, -1);
        EXPECT_EQ(m_selector->GetActiveSpell(), nullptr);
    }
}

TEST_F(SpellTest, ACastSpendsTheManaAsItAppearsAndLandsAsItDisappears)
{
    // The form's mark is the level less 2: level 4 shows level_2. The hidden one is a sample of
    // the other two.
    const struct {
        int level;
        const char* shown;
        const char* hidden;
    } cases[] { { 2, "level_0", "level_1" }, { 3, "level_1", "level_2" }, { 4, "level_2", "level_0" } };
    int column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GamePanel::Instance()->m_mana = 500.0f;
        Cell* cell = At(column++, 2);
        Chip* chip = cell->GetChip();
        Choose(kBomb, c.level);
        EXPECT_FLOAT_EQ(GamePanel::Instance()->m_mana, 500.0f);
        const int cast = m_profile.m_spells_cast;
        // Starts away from 0 so that the reset made by the cast can be seen.
        m_profile.m_levels_without_spells = 4;
        ClickAt(cell);
        ASSERT_TRUE(m_selector->IsSpellCasting());
        EXPECT_EQ(m_profile.m_spells_cast, cast + 1);
        EXPECT_EQ(m_profile.m_levels_without_spells, 0);
        SpellForm* form = SpellOf(kBomb)->GetForm();
        EXPECT_TRUE(form->FindChild(c.shown)->IsVisible());
        EXPECT_FALSE(form->FindChild(c.hidden)->IsVisible());
        EXPECT_FLOAT_EQ(GamePanel::Instance()->m_mana, 0.0f);

        // The right button no longer drops a spell that casts.
        Button(SDL_BUTTON_RIGHT, true);
        Button(SDL_BUTTON_RIGHT, false);
        ASSERT_EQ(m_selector->GetActiveSpell(), SpellOf(kBomb));
        // While the spell has control no match check runs: the request waits.
        m_selector->m_board_changed = true;
        Frame();
        EXPECT_TRUE(m_selector->m_board_changed);
        bool worked = false;
        int landedIn = -1;
        // WORKING is sampled before the frame and the landing after it. landedIn takes the form's
        // state at the first frame in which the chip bears the bomb's reason, and stays -1,
        // failing the check below, if that never happens.
        while (m_selector->IsSpellCasting()) {
            worked = worked || form->GetState() == GameForm::WORKING;
            Frame();
            if (landedIn < 0 && chip->GetDestroyReason() == kDestroyBombSpell)
                landedIn = form->GetState();
        }
        EXPECT_TRUE(worked);
        // The frame the form started to disappear.
        EXPECT_EQ(landedIn, GameForm::DISAPPEARING);
        EXPECT_EQ(GamePanel::Instance()->m_selected_totem, -1);
        ASSERT_TRUE(Settle());
    }
}

TEST_F(SpellTest, TheReshuffleCastsOnChoiceWithTheModeOfItsLevel)
{
    const struct {
        int level;
        int stones;
    } cases[] { { 2, 1 }, { 3, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Give(At(1, 1)->GetChip(), kChipColour, kChipStone);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(ChipManager::Instance()->m_stones.on_board, 1);
        // No cell is clicked: the frame inside Choose is enough to start this cast.
        Choose(kReshuffle, c.level);
        EXPECT_TRUE(m_selector->IsSpellCasting());
        ASSERT_TRUE(FinishCast());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(ChipManager::Instance()->m_stones.on_board, c.stones);
        // Clear the stone mode 1 kept.
        for (Cell* cell : CellManager::Instance()->GetCells())
            if (cell->GetChip() != nullptr && cell->GetColour() == kChipStone)
                Give(cell->GetChip(), kChipColour, 0);
        // The recoloured chip may now stand beside others of colour 0, so the board settles before
        // the next level is tried.
        ASSERT_TRUE(Settle());
    }
}

TEST_F(SpellTest, TheSwapTakesTwoCellsAndExchangesThemWithoutAMatch)
{
    Choose(kSwap, 4);
    auto* swap = static_cast<SpellSwap*>(SpellOf(kSwap));
    // These cells hold colours 0 and 3. The neighbours of the first are 1 and 2, and so are those
    // of the second, so the exchange makes no match.
    Cell* a = At(0, 0);
    Cell* b = At(3, 3);
    Chip* first = a->GetChip();
    Chip* second = b->GetChip();
    ClickAt(a);
    EXPECT_EQ(swap->GetFirstCell(), a);
    // A second click on the first cell drops it.
    ClickAt(a);
    EXPECT_EQ(swap->GetFirstCell(), nullptr);
    EXPECT_FALSE(m_selector->IsSpellCasting());
    ClickAt(a);
    ClickAt(b);
    ASSERT_TRUE(m_selector->IsSpellCasting());
    ASSERT_TRUE(FinishCast());
    EXPECT_EQ(a->GetChip(), second);
    EXPECT_EQ(b->GetChip(), first);
    ASSERT_TRUE(Settle());
    // Checked again after settling: a swap by spell stays in place although it matched nothing.
    EXPECT_EQ(a->GetChip(), second);
    EXPECT_EQ(b->GetChip(), first);
    EXPECT_NEAR(first->GetPosition().x, b->GetX(), 0.5f);
    EXPECT_NEAR(first->GetPosition().y, b->GetY(), 0.5f);
}

TEST_F(SpellTest, ASwapWhoseChipWentDuringTheCastSwapsNothing)
{
    // Without spawning nothing refills the emptied cell, so it can be checked for null after the
    // cast.
    ChipManager::Instance()->m_spawning_enabled = false;
    Choose(kSwap, 4);
    Cell* a = At(0, 0);
    Cell* b = At(3, 3);
    Chip* second = b->GetChip();
    ClickAt(a);
    ClickAt(b);
    ASSERT_TRUE(m_selector->IsSpellCasting());
    // The chip goes after both clicks were accepted, while the cast is running, so the spell meets
    // the empty cell when it lands.
    a->GetChip()->RemoveFromBoard();
    ASSERT_TRUE(FinishCast());
    EXPECT_EQ(a->GetChip(), nullptr);
    EXPECT_EQ(b->GetChip(), second);
    EXPECT_EQ(second->GetStateId(), kChipStateNone);
    EXPECT_TRUE(m_selector->GetPendingSwaps().empty());
}

TEST_F(SpellTest, AnExplosionWhoseTargetWentLandsNothing)
{
    ChipManager::Instance()->m_spawning_enabled = false;
    Choose(kExplosion, 4);
    Cell* cell = At(2, 2);
    ClickAt(cell);
    ASSERT_TRUE(m_selector->IsSpellCasting());
    cell->GetChip()->RemoveFromBoard();
    ASSERT_TRUE(FinishCast());
    EXPECT_TRUE(ChipManager::Instance()->m_running_explosions.empty());
    // The cell next to the target shows that no blast reached the neighbours either.
    EXPECT_EQ(At(2, 1)->GetChip()->GetStateId(), kChipStateNone);
}

// A fireball whose model has no animation to run is at its target at once.
TEST_F(SpellTest, AFlightWithoutAnAnimationArrivesAtOnce)
{
    // The using-declaration makes FlyWindows callable from the test, since members of a struct are
    // public by default.
    struct Probe : Spell {
        using Spell::FlyWindows;
    };
    GUIWindow window("still", User());
    window.GetVisual().SetModel("chips\\chips\\i_ice");
    ASSERT_NE(window.GetVisual().GetModel(), nullptr);
    // The world matrix ends up holding the way from start to target: 400 - 100 = 300 across and
    // 300 - 700 = -400 down the other axis.
    Probe::FlyWindows({ &window }, { Vector3 { 100.0f, 700.0f, 0.0f } }, Vector3 { 400.0f, 300.0f, 0.0f });
    EXPECT_FLOAT_EQ(window.GetWorldMatrix().m[12], 300.0f);
    EXPECT_FLOAT_EQ(window.GetWorldMatrix().m[13], -400.0f);
}

// At exit the window manager goes first and takes every form along; a cast may still run.
TEST_F(SpellTest, ExitMidCastLeavesTheFormsToTheTree)
{
    Choose(kDiscard, 3);
    ClickAt(At(1, 1));
    ASSERT_TRUE(m_selector->IsSpellCasting());
    Frames(3);
    delete GUIWindowManager::Instance();
    // The forms are already gone with the window tree, so the selector must not delete them a
    // second time.
    delete Selector::Instance();
    EXPECT_FALSE(Selector::Exists());
}

} // namespace
