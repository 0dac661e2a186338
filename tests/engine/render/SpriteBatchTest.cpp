/*
 * Adds sprites to a batch, builds it, and reads the result back through its render object: corner
 * vertices, index and primitive counts, centre and draw order. A moved, turned or freed sprite
 * shows in the mesh after the next Build, so the tests build again before they look. With the
 * identity view, positions compare directly with vertices and depth is minus z. The slot and copy
 * tests look at the batch's own bookkeeping instead, mostly without building. The colour
 * conversion test needs no display; the others run on the fixture's display and render manager.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/render/CameraHandle.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/render/TexturedQuadFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sprite batches draw through a render object, which needs the render manager. No camera is
// applied in these tests: the batch faces the identity view from the origin.
using SpriteBatchTest = TexturedQuadFixture;

// Returns the vertex by value, because the locked pointer must not be used after Unlock. The lock
// starts at vertex 0, so i counts from the start of the buffer: sprite n in drawn order owns
// vertices 4n to 4n + 3. i must be below the vertex count.
Vertex Corner(SpriteBatch& batch, std::uint32_t i)
{
    VertexBufferHandle& buffer = *batch.GetRenderObject().GetVertexBuffer();
    const Vertex v = static_cast<const Vertex*>(buffer.Lock(0, buffer->GetVertexCount()))[i];
    buffer.Unlock();
    return v;
}

TEST(SpriteColorTest, ChannelsClampAndRound)
{
    // 1.2 clamps to FF, 0.5 * 255 = 127.5 rounds up to 80, and -0.1 clamps to 00; alpha goes in
    // the top byte.
    EXPECT_EQ(ColorToARGB(Color { 1.2f, 0.5f, -0.1f, 1.0f }), 0xFFFF8000u);
    EXPECT_EQ(ColorToARGB(Color { 0.0f, 0.0f, 1.0f, 0.0f }), 0x000000FFu);
}

TEST_F(SpriteBatchTest, BatchBuiltBeforeAnyCameraUsesTheIdentityView)
{
    ASSERT_EQ(CameraHandle::GetCurrent(), nullptr);
    SpriteBatch batch(4, {});
    const std::uint32_t slot = batch.AddSprite({ 10, 20, 0 }, 2, Color { 1, 1, 1, 1 });
    batch.Build();
    // Columns are x, y, u, v. The size is half a side: centre (10, 20) with size 2 spans x 8 to 12
    // and y 18 to 22.
    const float expected[4][4] = { { 8, 18, 0, 0 }, { 8, 22, 0, 1 }, { 12, 18, 1, 0 }, { 12, 22, 1, 1 } };
    for (std::uint32_t i = 0; i < 4; ++i) {
        const Vertex v = Corner(batch, i);
        EXPECT_FLOAT_EQ(v.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v.z, 0.0f) << i;
        EXPECT_EQ(v.u, expected[i][2]) << i;
        EXPECT_EQ(v.v, expected[i][3]) << i;
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu) << i;
    }
    // The counts follow the one sprite drawn, not the capacity of four: two triangles, six
    // indices.
    EXPECT_EQ(batch.GetRenderObject().GetMesh()->GetIndexCount(), 6u);
    EXPECT_EQ(batch.GetRenderObject().GetPrimitiveCount(), 2u);
    EXPECT_FLOAT_EQ(batch.GetCenter().x, 10.0f);

    // A quarter turn about the view axis keeps the centre and turns every corner.
    batch.GetSprite(slot).angle = 1.5707964f;
    batch.Build();
    for (std::uint32_t i = 0; i < 4; ++i) {
        const Vertex v = Corner(batch, i);
        const float dx = v.x - 10.0f;
        const float dy = v.y - 20.0f;
        // Each corner is 2 away on both axes, so its distance from the centre is sqrt(4 + 4) and a
        // turn must keep it. The zero dot product below proves the right angle but accepts a turn
        // in either direction.
        EXPECT_NEAR(std::hypot(dx, dy), std::sqrt(8.0f), 1e-4f) << i;
        const float before[2] = { expected[i][0] - 10.0f, expected[i][1] - 20.0f };
        EXPECT_NEAR(dx * before[0] + dy * before[1], 0.0f, 1e-4f) << i; // at right angles
    }
}

TEST_F(SpriteBatchTest, SpritesAreDrawnFarthestFirst)
{
    SpriteBatch batch(3, {});
    batch.AddSprite({ 0, 0, -1 }, 1, Color { 1, 0, 0, 1 });
    batch.AddSprite({ 0, 0, -5 }, 1, Color { 0, 1, 0, 1 });
    batch.AddSprite({ 0, 0, -3 }, 1, Color { 0, 0, 1, 1 });
    batch.Build();
    ASSERT_EQ(batch.GetDrawnCount(), 3u);
    EXPECT_EQ(batch.GetDrawn(0)->depth, 5.0f);
    EXPECT_EQ(batch.GetDrawn(1)->depth, 3.0f);
    EXPECT_EQ(batch.GetDrawn(2)->depth, 1.0f);
    // The farthest sprite, green, was added second but fills the first four vertices; vertex 8
    // begins the third quad, the nearest sprite, red.
    EXPECT_EQ(Corner(batch, 0).diffuse, 0xFF00FF00u);
    EXPECT_EQ(Corner(batch, 8).diffuse, 0xFFFF0000u);
}

TEST_F(SpriteBatchTest, SlotsComeFromTheBackOfTheFreeList)
{
    SpriteBatch batch(3, {});
    EXPECT_EQ(batch.AddSprite({}, 1, {}), 2u);
    EXPECT_EQ(batch.AddSprite({}, 1, {}), 1u);
    EXPECT_EQ(batch.AddSprite({}, 1, {}), 0u);
    batch.GetSprite(0).size = 7;
    // The result 0 is also a valid slot number, so the size set above is what shows that slot 0
    // was not overwritten.
    EXPECT_EQ(batch.AddSprite({ 1, 1, 1 }, 3, {}), 0u); // full: nothing changes
    EXPECT_EQ(batch.GetSprite(0).size, 7.0f);
    batch.FreeSprite(2);
    batch.FreeSprite(2); // a second free must not list the slot twice
    EXPECT_EQ(batch.GetFreeCount(), 1u);
    EXPECT_EQ(batch.AddSprite({}, 1, {}), 2u);
    EXPECT_EQ(batch.GetFreeCount(), 0u);

    // A batch that never had a sprite still builds, giving zero counts and a centre at x 0.
    SpriteBatch none(2, {});
    none.Build();
    EXPECT_EQ(none.GetRenderObject().GetMesh()->GetIndexCount(), 0u);
    EXPECT_EQ(none.GetRenderObject().GetPrimitiveCount(), 0u);
    EXPECT_EQ(none.GetCenter().x, 0.0f);
}

TEST_F(SpriteBatchTest, FreedSpritesAreNotDrawnByTheNextFrame)
{
    SpriteBatch batch(2, {});
    batch.AddSprite({}, 1, {});
    const std::uint32_t second = batch.AddSprite({}, 1, {});
    batch.Build();
    // Two triangles per sprite: 4 for two sprites, then 2 once one is freed and the batch is built
    // again.
    EXPECT_EQ(batch.GetRenderObject().GetPrimitiveCount(), 4u);
    batch.FreeSprite(second);
    batch.Build();
    EXPECT_EQ(batch.GetRenderObject().GetPrimitiveCount(), 2u);
}

TEST_F(SpriteBatchTest, CopyWithoutSpritesHasEverySlotFree)
{
    SpriteBatch batch(3, {});
    batch.AddSprite({ 1, 2, 3 }, 1, {});
    SpriteBatch empty(batch, SpriteCopy::Empty);
    EXPECT_EQ(empty.GetFreeCount(), 3u);
    // The source's one sprite sits in slot 2, the first handed out of three, so this is the slot
    // that tells the two kinds of copy apart.
    EXPECT_EQ(empty.GetSprite(2).free, 1);
    SpriteBatch full(batch, SpriteCopy::WithSprites);
    EXPECT_EQ(full.GetFreeCount(), 2u);
    EXPECT_EQ(full.GetSprite(2).position.z, 3.0f);
    // Even a copy with sprites has a mesh of its own, so building one batch does not rewrite the
    // other's geometry.
    EXPECT_NE(full.GetRenderObject().GetMesh().Get(), batch.GetRenderObject().GetMesh().Get());
}

} // namespace
