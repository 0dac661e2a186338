/*
 * Checks the vector helpers that look up a string, erase one pointer and delete all pointers held,
 * including what they return when nothing matches.
 */
#include "engine/core/VectorUtils.h"

#include <gtest/gtest.h>

TEST(VectorUtils, FindStringIndexMatchesWholeStrings)
{
    const std::vector<std::string> list { "a", "ab", "ab" };
    EXPECT_EQ(FindStringIndex(list, "ab"), 1);
    EXPECT_EQ(FindStringIndex(list, "b"), -1);
    EXPECT_EQ(FindStringIndex({}, "a"), -1);
}

TEST(VectorUtils, RemoveFromVectorErasesTheFirstMatchInOrder)
{
    int p = 0;
    int q = 0;
    std::vector<int*> list { &p, &q, &p };
    EXPECT_TRUE(RemoveFromVector(list, &p));
    EXPECT_EQ(list, (std::vector<int*> { &q, &p }));
    int r = 0;
    EXPECT_FALSE(RemoveFromVector(list, &r));
    EXPECT_EQ(list.size(), 2u);
}

TEST(VectorUtils, DeleteAllDeletesThroughTheVirtualDestructor)
{
    struct Base {
        virtual ~Base() = default;
    };
    // Static because the destructor of a local class cannot use an automatic variable of the
    // enclosing function.
    static int deleted = 0;
    struct Derived final : Base {
        ~Derived() override { ++deleted; }
    };
    // The null entry must be tolerated and adds nothing to the count.
    std::vector<Base*> list { new Derived, nullptr, new Derived };
    list.reserve(8);
    DeleteAll(list);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 8u);
}
