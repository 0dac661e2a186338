#include "platform/AllocatorTuning.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// A 16 MiB block, as the rasteriser takes each frame, comes from the heap rather than a
// mapping of its own, and stays in the process once freed.
TEST(AllocatorTuningTest, FrameSizedBlocksStayInTheHeapAfterTheyAreFreed)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
    platform::TuneAllocator();
    const std::size_t size = 16u << 20;
    const struct mallinfo2 before = mallinfo2();
    auto* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd) << "no mapping of its own";
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena) << "the heap is not trimmed back";
    EXPECT_GE(after.fordblks, size);
}

} // namespace
