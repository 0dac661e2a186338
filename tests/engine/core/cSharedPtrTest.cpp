/*
 * Follows a reference-counted holder through copying, assigning, resetting and releasing. The
 * objects it points at add one to a counter of the test when they are destroyed, so a test sees
 * when an object is deleted and also whether it is deleted twice. That counter is declared before
 * the holders, because their destructors run at the end of the test and may still write to it.
 */
#include "engine/core/cSharedPtr.h"

#include <gtest/gtest.h>

namespace {

struct Tracked {
    explicit Tracked(int& deletions)
        : deletions(deletions)
    {}
    // Virtual, because a DerivedTracked can be deleted through a holder of the base type.
    virtual ~Tracked() { ++deletions; }
    int& deletions;
};

struct DerivedTracked final : Tracked {
    using Tracked::Tracked;
};

// A node that holds the next one, to release a holder from inside the object it points at.
struct Node final {
    explicit Node(int& deletions)
        : deletions(deletions)
    {}
    ~Node() { ++deletions; }
    int& deletions;
    cSharedPtr<Node> next;
};

} // namespace

TEST(cSharedPtrTest, NullPointerGivesEmptyHolderWithoutCount)
{
    cSharedPtr<Tracked> empty(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    // An empty holder counts 0; releasing or copying it is allowed and leaves it empty.
    EXPECT_EQ(empty.GetCount(), 0);
    empty.Release();
    cSharedPtr<Tracked> copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(cSharedPtrTest, LastReleaseDeletesTheObject)
{
    int deletions = 0;
    auto* object = new Tracked(deletions);
    cSharedPtr<Tracked> first(object);
    EXPECT_EQ(first.GetCount(), 1);
    cSharedPtr<Tracked> second(first);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(second.Get(), object);

    // Release detaches only this holder: the count drops from 2 to 1 and the object lives on.
    first.Release();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(second.GetCount(), 1);

    second.Release();
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(second.IsEmpty());
    // This holder is already empty, so a second release must not delete again.
    second.Release();
    EXPECT_EQ(deletions, 1);
}

TEST(cSharedPtrTest, AssignmentReleasesTheOldObjectAndSharesTheNew)
{
    int deletions = 0;
    cSharedPtr<Tracked> target(new Tracked(deletions));
    cSharedPtr<Tracked> source(new Tracked(deletions));
    // The target was the only holder of its old object, which is therefore deleted at once.
    target = source;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(target.Get(), source.Get());
    EXPECT_EQ(source.GetCount(), 2);

    // Assigning an empty holder gives up the shared object; the source still holds it, so there is
    // no further deletion.
    target = cSharedPtr<Tracked>();
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(source.GetCount(), 1);
    EXPECT_EQ(deletions, 1);
}

TEST(cSharedPtrTest, DerivedHolderSharesItsCountWithBaseHolder)
{
    int deletions = 0;
    cSharedPtr<DerivedTracked> derived(new DerivedTracked(deletions));
    cSharedPtr<Tracked> base(derived);
    EXPECT_EQ(base.GetCount(), 2);
    derived.Release();
    EXPECT_EQ(deletions, 0);
    // The derived holder has already let go, so this drops the last reference and deletes the
    // object through the base holder.
    base = cSharedPtr<DerivedTracked>();
    EXPECT_EQ(deletions, 1);
}

TEST(cSharedPtrTest, SelfAssignmentAndResetToTheSamePointerAreHarmless)
{
    int deletions = 0;
    auto* object = new Tracked(deletions);
    cSharedPtr<Tracked> holder(object);
    cSharedPtr<Tracked>& alias = holder;
    // Both names mean the same holder with a count of 1; releasing before copying would delete the
    // object it is about to keep.
    holder = alias;
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(holder.GetCount(), 1);

    // Resetting to the pointer already held must neither delete the object nor count it twice.
    holder.Reset(object);
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(deletions, 0);

    holder.Reset(new Tracked(deletions));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(holder.GetCount(), 1);
    holder.Reset();
    EXPECT_EQ(deletions, 2);
}

TEST(cSharedPtrTest, AssigningFromAHolderInsideTheReleasedObjectIsSafe)
{
    int deletions = 0;
    cSharedPtr<Node> head(new Node(deletions));
    Node* second = new Node(deletions);
    head->next.Reset(second);
    // The old head owns the holder being copied; it must not die before the copy is taken.
    head = head->next;
    EXPECT_EQ(deletions, 1);
    // The copy raised the second node's count to 2, and the destruction of the first node with its
    // next holder brought it back to 1.
    EXPECT_EQ(head.Get(), second);
    EXPECT_EQ(head.GetCount(), 1);
}
