// The puzzle with the build's layout, the centre 3 x 3 of the 7 x 7 pieces: fitting, picking,
// the drag area, and the pieces the layout lacks counted as placed.

#include "game/screens/MGPuzzle.h"
#include "tests/game/forms/MinigameFixture.h"

#include <vector>

namespace {

int Piece(int row, int column)
{
    return row * MGPuzzle::kSide + column;
}

class MGPuzzleTest : public MinigameFixture
{
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        m_game = Open<MGPuzzle>();
    }

    // Drags the piece by its centre so that its centre ends at the point.
    void DragPieceTo(int piece, float x, float y)
    {
        const Vector3 from = CentreOf(m_game->GetPiece(piece));
        Drag(from.x, from.y, x, y);
    }

    // Puts the piece's centre at the point directly, then picks it up and lets it go there.
    void DropAt(int piece, float x, float y)
    {
        GUIWindow* window = m_game->GetPiece(piece);
        const Vector3 centre = CentreOf(window);
        Matrix4 world = window->GetWorldMatrix();
        world.Translate(Vector3(x - centre.x, y - centre.y, 0.0f));
        window->SetWorldMatrix(world);
        Frame();
        // The press lands on the piece, off its exact centre, and the mouse does not move.
        const Vector3 now = CentreOf(window);
        MoveTo(now.x + 5.0f, now.y + 5.0f);
        Press(now.x + 5.0f, now.y + 5.0f);
        ASSERT_EQ(m_game->GetDragged(), window);
        Release(now.x + 5.0f, now.y + 5.0f);
    }

    std::vector<int> LoosePieces() const
    {
        std::vector<int> loose;
        for (int i = 0; i < MGPuzzle::kPieces; ++i) {
            if (!m_game->IsPlaced(i))
                loose.push_back(i);
        }
        return loose;
    }

    MGPuzzle* m_game { nullptr };
};

TEST_F(MGPuzzleTest, OnlyTheCentreIsInPlaceAndMissingPiecesCountAsPlaced)
{
    EXPECT_TRUE(m_game->IsPlaced(MGPuzzle::kCentre));
    EXPECT_TRUE(m_game->IsPlaced(Piece(0, 0)));
    EXPECT_EQ(m_game->GetPiece(Piece(0, 0)), nullptr);
    EXPECT_EQ(LoosePieces().size(), 8u);
    EXPECT_EQ(m_game->GetPlacedCount(), 0);
    EXPECT_FALSE(m_game->FindChild("border")->IsVisible());
}

TEST_F(MGPuzzleTest, ADropCloserThanEightUnitsFits)
{
    struct Case {
        float offset;
        bool fits;
    };
    const Case cases[] = { { 7.9f, true }, { 8.0f, false } };
    int piece = 0;
    const int pieces[] = { Piece(2, 2), Piece(4, 4) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const int i = pieces[piece++];
        const Vector3 slot = CentreOf(m_game->GetSlot(i));
        DropAt(i, slot.x + c.offset, slot.y);
        EXPECT_EQ(m_game->IsPlaced(i), c.fits);
        EXPECT_EQ(m_game->GetDragged(), nullptr);
        const Vector3 centre = CentreOf(m_game->GetPiece(i));
        EXPECT_NEAR(centre.x, c.fits ? slot.x : slot.x + c.offset, 0.01f);
        EXPECT_NEAR(centre.y, slot.y, 0.01f);
        EXPECT_EQ(m_game->GetShadow(i)->IsVisible(), !c.fits);
    }
}

TEST_F(MGPuzzleTest, APieceDroppedOnAnotherPiecesSlotStaysLoose)
{
    const Vector3 slot = CentreOf(m_game->GetSlot(Piece(2, 3)));
    DragPieceTo(Piece(2, 2), slot.x, slot.y);
    EXPECT_FALSE(m_game->IsPlaced(Piece(2, 2)));
    EXPECT_FALSE(m_game->IsPlaced(Piece(2, 3)));
    EXPECT_NEAR(CentreOf(m_game->GetPiece(Piece(2, 2))).x, slot.x, 1.0f);
}

TEST_F(MGPuzzleTest, ThePieceDrawnOnTopIsPickedAndPlacedOnesNever)
{
    const int below = Piece(2, 2);
    const int above = Piece(2, 3);
    const Vector3 target = CentreOf(m_game->GetPiece(below));
    DragPieceTo(above, target.x + 10.0f, target.y);
    // The piece dragged last stands last among the children.
    MoveTo(target.x + 5.0f, target.y);
    Press(target.x + 5.0f, target.y);
    EXPECT_EQ(m_game->GetDragged(), m_game->GetPiece(above));
    Release(target.x + 5.0f, target.y);

    const Vector3 centre = CentreOf(m_game->GetPiece(MGPuzzle::kCentre));
    MoveTo(centre.x, centre.y);
    Press(centre.x, centre.y);
    EXPECT_EQ(m_game->GetDragged(), nullptr);
    Release(centre.x, centre.y);
}

TEST_F(MGPuzzleTest, APieceDraggedPastTheBorderIsPulledBack)
{
    const std::array<float, 4>& area = m_game->GetDragArea();
    ASSERT_LT(area[0], area[2]);
    const int i = Piece(2, 2);
    const Vector3 from = CentreOf(m_game->GetPiece(i));
    // Steps of 10 units far beyond the left edge: the centre stays within one step of it.
    Drag(from.x, from.y, from.x - 400.0f, from.y, 40);
    const float x = CentreOf(m_game->GetPiece(i)).x;
    EXPECT_GE(x, area[0] - 10.5f);
    EXPECT_LE(x, area[0] + 0.5f);
    // The shadow went along.
    EXPECT_EQ(m_game->GetShadow(i)->GetWorldMatrix()(3, 0), m_game->GetPiece(i)->GetWorldMatrix()(3, 0));
}

TEST_F(MGPuzzleTest, EveryPieceDraggedHomeSolvesThePuzzle)
{
    const std::vector<int> loose = LoosePieces();
    for (std::size_t n = 0; n < loose.size(); ++n) {
        const int i = loose[n];
        const Vector3 slot = CentreOf(m_game->GetSlot(i));
        DragPieceTo(i, slot.x + 3.0f, slot.y - 2.0f);
        ASSERT_TRUE(m_game->IsPlaced(i)) << i;
        EXPECT_EQ(m_game->GetPlacedCount(), n + 1 == loose.size() ? MGPuzzle::kPieces : 0);
    }
    // The board stays below the pieces.
    EXPECT_EQ(m_game->GetChildren().front(), m_game->FindChild("frame_shadow"));
    ExpectCompleteEnd(m_game);
}

} // namespace
