/*
 * Binds delegates to member functions and to free functions, invokes them and compares them for
 * equality. The listener types only add up what reaches them, so a test calls through a delegate
 * and then reads a sum. The types with several bases are there because a pointer to member
 * function can carry an adjustment of this besides a code address, and both the call and the
 * comparison have to respect it. The free functions share one global sum, which has to be reset
 * before a test relies on it.
 */
#include "engine/core/cDelegate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Listener final {
    void OnValue(int value) { sum += value; }
    // Has the same signature as OnValue, so a delegate to it on the same object differs in nothing
    // but the bound function.
    void OnOther(int value) { sum -= value; }
    int sum { 0 };
};

// Two bases with a virtual handler each: both sit in the first slot of their own table, so
// only the this-adjustment tells the two member-function pointers apart.
struct LeftBase {
    virtual ~LeftBase() = default;
    virtual void OnLeft(int value) = 0;
    int leftPad { 0 };
};

struct RightBase {
    virtual ~RightBase() = default;
    virtual void OnRight(int value) = 0;
    int rightPad { 0 };
};

// Each handler adds to a field of its own, so a call that ends up in the wrong function leaves its
// value in the wrong sum.
struct Both final : LeftBase, RightBase {
    void OnLeft(int value) override { left += value; }
    void OnRight(int value) override { right += value; }
    void Plain(int value) { plain += value; }
    int left { 0 };
    int right { 0 };
    int plain { 0 };
};

// One non-virtual function reached through two base subobjects: the same code address with
// two different adjustments.
struct Counter {
    void Hit(int value) { hits += value; }
    int hits { 0 };
};
struct LeftCounter : Counter {
};
struct RightCounter : Counter {
};
// The inheritance is not virtual, so this holds two separate Counter subobjects. Plain access to
// hits would be ambiguous; a cast to LeftCounter or RightCounter has to pick one.
struct TwoCounters final : LeftCounter, RightCounter {
};

int g_staticSum = 0;
void AddToStaticSum(int value)
{
    g_staticSum += value;
}
void SubtractFromStaticSum(int value)
{
    g_staticSum -= value;
}

} // namespace

TEST(cDelegateTest, InvokeCallsTheBoundTarget)
{
    Listener listener;
    auto member = MakeDelegate(&listener, &Listener::OnValue);
    member->Invoke(5);
    EXPECT_EQ(listener.sum, 5);
    EXPECT_EQ(member->GetObject(), &listener);
    EXPECT_NE(member->GetMethod(), nullptr);

    // The sum is global and keeps whatever was added before, so it starts from zero here.
    g_staticSum = 0;
    auto free = MakeDelegate(&AddToStaticSum);
    free->Invoke(3);
    EXPECT_EQ(g_staticSum, 3);
    // A free function gives a null method where the member delegate above gives a non-null one.
    EXPECT_EQ(free->GetMethod(), nullptr);

    std::string seen;
    struct Receiver final {
        void OnText(const std::string& text) { *out = text; }
        std::string* out;
    } receiver { &seen };
    // The holder is a temporary; it keeps the delegate alive until the end of this statement,
    // which is long enough for the call.
    MakeDelegate(&receiver, &Receiver::OnText)->Invoke(std::string("on_click"));
    EXPECT_EQ(seen, "on_click");
}

TEST(cDelegateTest, InvokeAdjustsTheObjectForClassesWithSeveralBases)
{
    Both both;
    // The delegates live on the stack here and take the function first and the object second, the
    // reverse of MakeDelegate. The three arguments differ, so swapped handlers would show up as
    // swapped sums.
    cMemberDelegate<Both, int>(&Both::OnRight, &both).Invoke(2);
    cMemberDelegate<Both, int>(&Both::OnLeft, &both).Invoke(3);
    cMemberDelegate<Both, int>(&Both::Plain, &both).Invoke(4);
    EXPECT_EQ(both.right, 2);
    EXPECT_EQ(both.left, 3);
    EXPECT_EQ(both.plain, 4);
}

TEST(cDelegateTest, EqualityComparesTargetAndFunction)
{
    Listener one;
    Listener two;
    using Holder = cSharedPtr<cDelegate<int>>;
    const Holder empty;
    const Holder oneValue = MakeDelegate(&one, &Listener::OnValue);

    struct Case {
        const char* name;
        Holder left;
        Holder right;
        bool equal;
    };
    // Several rows build a second delegate for a target that already has one, so equality has to
    // come from the object and function and not from two holders sharing one delegate.
    const Case cases[] = {
        { "both empty", empty, empty, true },
        { "one empty", oneValue, empty, false },
        { "same holder", oneValue, oneValue, true },
        { "same object and method", oneValue, MakeDelegate(&one, &Listener::OnValue), true },
        { "other object", oneValue, MakeDelegate(&two, &Listener::OnValue), false },
        { "other method", oneValue, MakeDelegate(&one, &Listener::OnOther), false },
        { "same free function", MakeDelegate(&AddToStaticSum), MakeDelegate(&AddToStaticSum), true },
        { "other free function", MakeDelegate(&AddToStaticSum), MakeDelegate(&SubtractFromStaticSum), false },
        { "member against free", oneValue, MakeDelegate(&AddToStaticSum), false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both orders are compared, since an empty holder or a free function on just one side must
        // give the same answer from either direction.
        EXPECT_EQ(DelegatesEqual(test.left, test.right), test.equal);
        EXPECT_EQ(DelegatesEqual(test.right, test.left), test.equal);
    }
}

TEST(cDelegateTest, EqualityTellsApartMethodsOfDifferentBases)
{
    Both both;
    using Holder = cSharedPtr<cDelegate<int>>;
    const Holder left = MakeDelegate(&both, &Both::OnLeft);
    const Holder right = MakeDelegate(&both, &Both::OnRight);
    EXPECT_FALSE(DelegatesEqual(left, right));
    EXPECT_TRUE(DelegatesEqual(right, MakeDelegate(&both, &Both::OnRight)));

    TwoCounters counters;
    using Method = void (TwoCounters::*)(int);
    // Counter is an ambiguous base of TwoCounters, so &Counter::Hit cannot be converted to Method
    // directly. The cast to LeftCounter first fixes the subobject that is meant, and the
    // conversion to Method then adds the offset of that base.
    const Method viaLeft = static_cast<void (LeftCounter::*)(int)>(&Counter::Hit);
    const Method viaRight = static_cast<void (RightCounter::*)(int)>(&Counter::Hit);
    const Holder hitLeft(new cMemberDelegate<TwoCounters, int>(viaLeft, &counters));
    const Holder hitRight(new cMemberDelegate<TwoCounters, int>(viaRight, &counters));
    // Same object, same code address, yet they reach different counters.
    EXPECT_EQ(hitLeft->GetObject(), hitRight->GetObject());
    EXPECT_EQ(hitLeft->GetMethod(), hitRight->GetMethod());
    EXPECT_FALSE(DelegatesEqual(hitLeft, hitRight));
    hitRight->Invoke(1);
    // The single call with 1 went through RightCounter, so that subobject holds 1 and the other
    // still holds 0.
    EXPECT_EQ(static_cast<RightCounter&>(counters).hits, 1);
    EXPECT_EQ(static_cast<LeftCounter&>(counters).hits, 0);
}
