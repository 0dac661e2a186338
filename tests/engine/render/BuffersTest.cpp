/*
 * Checks the index and vertex buffer handles: element width, growth, lock limits, copying and the
 * write counter. A handle reaches its buffer through the arrow operator and also offers Write,
 * Lock and Read of its own. Data goes in through one call and is read back through another, so the
 * order of steps within a test matters.
 */
#include "engine/render/IndexBufferHandle.h"
#include "engine/render/Vertex.h"
#include "engine/render/VertexBufferHandle.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads one index back through a lock on the buffer. A refused lock yields 0, so the tests compare
// against non-zero values, which a failed lock cannot satisfy by accident.
std::uint16_t IndexAt(IndexBufferHandle& handle, std::uint32_t i)
{
    std::uint32_t count = 1;
    const void* p = handle->Lock(i, count);
    std::uint16_t value = 0;
    if (p)
        std::memcpy(&value, p, 2);
    return value;
}

TEST(BuffersTest, IndexWidthFollowsTheCountButStorageStaysSixteenBits)
{
    struct Case {
        std::uint32_t count, format, expectedFormat;
    };
    // A requested format of 0 lets the count decide: 65535 gives format 1 and 65536 gives 2. A
    // count of 0 also gives 2, so it does not count as small. The last case asks for 2 outright
    // and keeps it although 10 indices would fit format 1.
    for (const Case c :
        { Case { 65535, 0, 1 }, Case { 65536, 0, 2 }, Case { 0, 0, 2 }, Case { 1, 0, 1 }, Case { 10, 2, 2 } }) {
        IndexBufferHandle handle(c.count, c.format, 0);
        EXPECT_EQ(handle->GetFormat(), c.expectedFormat) << c.count;
        EXPECT_EQ(handle->GetElementSize(), 2u) << c.count;
        EXPECT_EQ(handle->GetCapacity(), c.count);
        EXPECT_EQ(handle->GetIndexCount(), 0u);
    }
}

TEST(BuffersTest, WritingNarrowsWideIndicesAndGrowsTheBuffer)
{
    IndexBufferHandle handle(12, 0, 0);
    handle->Resize(12);
    // Storage keeps the low sixteen bits of a wide index: 70000 - 65536 = 4464. The 5 fits and
    // passes through unchanged.
    const std::uint32_t wide[2] = { 70000, 5 };
    handle.Write(0, 2, 4, wide);
    EXPECT_EQ(IndexAt(handle, 0), 4464);
    EXPECT_EQ(IndexAt(handle, 1), 5);

    const std::uint16_t narrow[5] = { 1, 2, 3, 4, 5 };
    // Five indices from position 10 end at 15, past the 12 reserved, so this write must raise both
    // the capacity and the count.
    handle.Write(10, 5, 2, narrow);
    EXPECT_EQ(handle->GetIndexCount(), 15u);
    EXPECT_EQ(IndexAt(handle, 14), 5);
    EXPECT_EQ(IndexAt(handle, 0), 4464) << "earlier indices survive the growth";
}

TEST(BuffersTest, IndexLocksAreClampedToTheCount)
{
    IndexBufferHandle handle(12, 0, 0);
    handle->Resize(12);
    // A lock may not start at the count itself, so position 12 of 12 gives null. A length of 0
    // means everything up to the end, here 12 - 10 = 2.
    EXPECT_EQ(handle.Lock(12, 1), nullptr);
    EXPECT_NE(handle.Lock(10, 0), nullptr);
    EXPECT_EQ(handle.GetLockedCount(), 2u);
    handle.Unlock();
    EXPECT_EQ(handle.GetLockedPointer(), nullptr);
    // Seven indices are asked for but two remain after position 10, so the lock succeeds with a
    // shortened count rather than failing.
    EXPECT_NE(handle.Lock(10, 7), nullptr);
    EXPECT_EQ(handle.GetLockedCount(), 2u);
    EXPECT_NE(handle.Lock(3, 4), nullptr);
    EXPECT_EQ(handle.GetLockedCount(), 4u);
}

TEST(BuffersTest, CopiedIndexHandleHasItsOwnIndices)
{
    IndexBufferHandle source(4, 0, 1);
    const std::uint16_t values[4] = { 9, 8, 7, 6 };
    // No resize comes first: the write alone raises the index count to 4, which the copy must then
    // report.
    source.Write(0, 4, 2, values);
    IndexBufferHandle copy(source);
    EXPECT_NE(copy.Get(), source.Get());
    EXPECT_EQ(copy->GetIndexCount(), 4u);
    EXPECT_EQ(copy->IsDynamic(), 1u);
    EXPECT_EQ(IndexAt(copy, 3), 6);
    const std::uint16_t zero = 0;
    // Overwriting the source after the copy shows that the two do not share storage, which
    // differing buffer pointers alone would not prove.
    source.Write(3, 1, 2, &zero);
    EXPECT_EQ(IndexAt(copy, 3), 6);
}

TEST(BuffersTest, VertexBuffersResizeToMagentaAndCopyTheirVertices)
{
    VertexBufferHandle handle(100, 0);
    EXPECT_EQ(handle->GetVertexCount(), 0u);
    EXPECT_EQ(handle->GetCapacity(), 100u);
    EXPECT_EQ(handle->GetVertexSize(), 36u);
    EXPECT_EQ(handle->GetFormat(), 0x152u);

    handle->Resize(4);
    auto* v = static_cast<Vertex*>(handle.Lock(0, 4));
    for (int i = 0; i < 4; ++i) {
        v[i].x = static_cast<float>(i);
        v[i].diffuse = 0xFF00FF00;
    }
    // A resize repaints the diffuse colour of the old vertices as well as the new ones, so the
    // green written above is lost while the positions stay. The pointer is fetched again
    // afterwards because growth may move the storage.
    handle->Resize(6);
    v = static_cast<Vertex*>(handle.Lock(0, 6));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i].diffuse, 0xFFFF00FFu) << i;
    EXPECT_EQ(v[3].x, 3.0f) << "positions survive";
    EXPECT_EQ(static_cast<Vertex*>(handle.Lock(2, 1)), v + 2);

    VertexBufferHandle copy(handle);
    EXPECT_NE(copy.Get(), handle.Get());
    EXPECT_EQ(copy->GetVertexCount(), 6u);
    EXPECT_EQ(static_cast<Vertex*>(copy.Lock(0, 6))[3].x, 3.0f);
}

// A large buffer fills its vertices in only as far as they are locked or read; those it has
// not filled in yet must come out as a resize leaves them, and written ones must survive.
TEST(BuffersTest, VerticesFilledInLaterReadAsAResizeLeavesThem)
{
    VertexBufferHandle handle(4096, 1);
    handle->Resize(4096);
    auto* written = static_cast<Vertex*>(handle.Lock(8, 4));
    for (int i = 0; i < 4; ++i) {
        written[i].x = 8.0f + static_cast<float>(i);
        written[i].diffuse = 0xFF00FF00;
    }
    const auto* all = static_cast<const Vertex*>(handle.Read(0));
    // These indices sit at the edges of the written range 8 to 11: the first vertex, the
    // neighbours 7 and 12, and the last vertex.
    for (const std::uint32_t i : { 0u, 7u, 12u, 4095u }) {
        EXPECT_EQ(all[i].diffuse, 0xFFFF00FFu) << i;
        EXPECT_EQ(all[i].x, 0.0f) << i;
    }
    EXPECT_EQ(all[9].x, 9.0f);
    EXPECT_EQ(all[9].diffuse, 0xFF00FF00u);

    // A shrink drops what lies beyond it; growing again brings blank vertices back.
    handle->Resize(10);
    handle->Resize(4096);
    all = static_cast<const Vertex*>(handle.Read(0));
    // Vertex 9 is the last one kept by the shrink to 10, so its position survives but its colour
    // is repainted. Vertices 10 and 11 were written too, yet come back blank because they were cut
    // off.
    EXPECT_EQ(all[9].x, 9.0f);
    EXPECT_EQ(all[9].diffuse, 0xFFFF00FFu);
    EXPECT_EQ(all[10].x, 0.0f);
    EXPECT_EQ(all[11].diffuse, 0xFFFF00FFu);
    EXPECT_EQ(static_cast<Vertex*>(handle.Lock(4000, 1))[0].diffuse, 0xFFFF00FFu);
}

// Writers that keep a result in a vertex buffer skip rewriting it while the generation stands
// where their last write left it: every way of writing must raise it, reading must not.
TEST(BuffersTest, EveryWriteRaisesTheVertexGenerationAndReadingDoesNot)
{
    VertexBufferHandle handle(8, 1);
    handle->Resize(4);
    const struct {
        const char* what;
        void (*action)(VertexBufferHandle&);
        bool raises;
    } steps[] = {
        { "lock through the handle", [](VertexBufferHandle& h) { h.Lock(0, 4); }, true },
        { "lock through the buffer", [](VertexBufferHandle& h) { h->Lock(1, 1); }, true },
        { "resize", [](VertexBufferHandle& h) { h->Resize(6); }, true },
        { "reserve", [](VertexBufferHandle& h) { h->Reserve(16); }, true },
        { "read through the handle", [](VertexBufferHandle& h) { (void)h.Read(0); }, false },
        { "read through the buffer", [](VertexBufferHandle& h) { (void)h->Read(2); }, false },
        { "unlock", [](VertexBufferHandle& h) { h.Unlock(); }, false },
        { "make current", [](VertexBufferHandle& h) { h->MakeCurrent(); }, false },
    };
    // The steps share one handle and build on each other: the resize leaves six vertices, and the
    // reserve of 16 exceeds the initial capacity of 8. The generation is sampled anew before each
    // step, so only that step's effect is judged.
    for (const auto& step : steps) {
        const std::uint64_t before = handle->GetGeneration();
        step.action(handle);
        EXPECT_EQ(handle->GetGeneration() != before, step.raises) << step.what;
    }

    // Reading sees what was written, at the same address a lock gives.
    static_cast<Vertex*>(handle.Lock(0, 6))[5].x = 7.0f;
    EXPECT_EQ(static_cast<const Vertex*>(handle.Read(0))[5].x, 7.0f);
    EXPECT_EQ(handle.Read(3), handle.Lock(3, 1));
}

} // namespace
