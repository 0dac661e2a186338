#include "engine/core/Singletone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Deletions seen by the probes, in order.
std::vector<std::string>& DeletionLog()
{
    static std::vector<std::string> log;
    return log;
}

template <int N>
class Probe final : public Singletone<Probe<N>>
{
public:
    ~Probe() override { DeletionLog().push_back("probe" + std::to_string(N)); }
};

// Reaches a manager that does not exist yet from its destructor.
class LateCreator final : public Singletone<LateCreator>
{
public:
    ~LateCreator() override
    {
        DeletionLog().push_back("late-creator");
        Probe<90>::Instance();
    }
};

// Reaches a manager that was deleted before it.
class LateReacher final : public Singletone<LateReacher>
{
public:
    ~LateReacher() override
    {
        DeletionLog().push_back("late-reacher");
        Probe<91>* earlier = Probe<91>::Instance();
        DeletionLog().push_back(earlier != nullptr ? "reached" : "null");
    }
};

class ThrowingSingleton final : public Singletone<ThrowingSingleton>
{
public:
    ThrowingSingleton() { throw std::runtime_error("construction failed"); }
};

// Our own probes among whatever else the process holds, in registry order.
std::vector<const SingletoneBase*> OrderOf(const std::vector<const SingletoneBase*>& ours)
{
    std::vector<const SingletoneBase*> order;
    for (const SingletoneBase* entry : SingletoneBase::GetRegistryOrder()) {
        if (std::find(ours.begin(), ours.end(), entry) != ours.end()) {
            order.push_back(entry);
        }
    }
    return order;
}

// Only our own entries of the log, so singletons of other tests do not disturb the order.
std::string OwnDeletions()
{
    std::string joined;
    for (const std::string& entry : DeletionLog()) {
        joined += entry + " ";
    }
    return joined;
}

// DestroyAll deletes every singleton of the process, so those tests run in a forked child,
// which reports a mismatch on stderr and through its exit code.
void ExpectInChild(bool ok, const std::string& got)
{
    if (!ok) {
        std::fprintf(stderr, "got: %s\n", got.c_str());
        std::_Exit(1);
    }
}

} // namespace

TEST(SingletoneTest, InstanceIsCreatedOnceAndFlagFollowsItsLife)
{
    EXPECT_FALSE(Probe<1>::Exists());
    Probe<1>* first = Probe<1>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Probe<1>::Exists());
    EXPECT_EQ(Probe<1>::Instance(), first);
    delete first;
    EXPECT_FALSE(Probe<1>::Exists());
}

TEST(SingletoneTest, InstanceIsClearedWhenDeleted)
{
    Probe<2>* first = Probe<2>::Instance();
    const SingletoneBase* firstBase = first;
    delete first;

    // The deleted object has left the registry, and the accessor makes a fresh instance
    // rather than handing out freed memory.
    const auto order = SingletoneBase::GetRegistryOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), firstBase), 0);
    Probe<2>* second = Probe<2>::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Probe<2>::Exists());
    EXPECT_EQ(Probe<2>::Instance(), second);
    delete second;
}

TEST(SingletoneTest, RegistryKeepsCreationOrder)
{
    Probe<10>* a = Probe<10>::Instance();
    Probe<11>* b = Probe<11>::Instance();
    Probe<12>* c = Probe<12>::Instance();
    EXPECT_EQ(OrderOf({ a, b, c }), (std::vector<const SingletoneBase*> { a, b, c }));
    delete a;
    delete b;
    delete c;
}

TEST(SingletoneTest, MoveBeforeRearrangesOnlyTheMovedEntry)
{
    // An address that was never registered; MoveBefore only compares it.
    alignas(SingletoneBase) static unsigned char unregisteredStorage[sizeof(void*) * 4] {};
    auto* unregistered = reinterpret_cast<SingletoneBase*>(unregisteredStorage);

    enum Who { A, B, C, D, Unregistered };
    struct Case {
        const char* name;
        Who anchor;
        Who moved;
        std::vector<Who> expected;
    };
    const Case cases[] = {
        { "moved already just before the anchor", C, B, { A, B, C, D } },
        { "moved after the anchor comes forward", B, D, { A, D, B, C } },
        { "moved before the anchor goes back", D, A, { B, C, A, D } },
        { "anchor at the front", A, C, { C, A, B, D } },
        { "anchor equal to moved", B, B, { A, B, C, D } },
        { "unregistered anchor", Unregistered, A, { A, B, C, D } },
        { "unregistered moved", A, Unregistered, { A, B, C, D } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SingletoneBase* all[] = { Probe<20>::CreateInstance(), Probe<21>::CreateInstance(), Probe<22>::CreateInstance(),
            Probe<23>::CreateInstance(), unregistered };
        SingletoneBase::MoveBefore(all[test.anchor], all[test.moved]);
        std::vector<const SingletoneBase*> expected;
        for (Who who : test.expected) {
            expected.push_back(all[who]);
        }
        EXPECT_EQ(OrderOf({ all[A], all[B], all[C], all[D] }), expected);
        for (int i = A; i <= D; ++i) {
            delete all[i];
        }
    }
}

TEST(SingletoneTest, FailedConstructionLeavesNoEntry)
{
    const auto before = SingletoneBase::GetRegistryOrder();
    EXPECT_THROW(ThrowingSingleton::Instance(), std::runtime_error);
    EXPECT_EQ(SingletoneBase::GetRegistryOrder(), before);
    EXPECT_FALSE(ThrowingSingleton::Exists());
}

TEST(SingletoneDeathTest, DestroyAllDeletesOldestFirstAsRearranged)
{
    EXPECT_EXIT(
        {
            DeletionLog().clear();
            Probe<30>* a = Probe<30>::Instance();
            Probe<31>::Instance();
            Probe<32>* c = Probe<32>::Instance();
            Probe<33>::Instance();
            SingletoneBase::MoveBefore(a, c);
            SingletoneBase::DestroyAll();
            ExpectInChild(OwnDeletions() == "probe32 probe30 probe31 probe33 ", OwnDeletions());
            ExpectInChild(!Probe<30>::Exists() && !Probe<32>::Exists(), "flags still set");
            ExpectInChild(SingletoneBase::GetRegistryOrder().empty(), "registry not empty");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SingletoneDeathTest, SingletonsReachedDuringDestroyAllAreDeletedInTheirTurn)
{
    EXPECT_EXIT(
        {
            DeletionLog().clear();
            Probe<91>::Instance();
            LateCreator::Instance();
            LateReacher::Instance();
            Probe<40>::Instance();
            SingletoneBase::DestroyAll();
            // Probe<90> is first created by LateCreator's destructor; Probe<91> is reached again
            // after its deletion and comes back as a new instance, deleted at the end as well.
            ExpectInChild(
                OwnDeletions() == "probe91 late-creator late-reacher reached probe40 probe90 probe91 ", OwnDeletions());
            ExpectInChild(SingletoneBase::GetRegistryOrder().empty(), "registry not empty");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SingletoneDeathTest, ProcessExitDeletesTheSingletons)
{
    struct Announcer final : public Singletone<Announcer> {
        ~Announcer() override { std::fputs("announcer deleted at exit\n", stderr); }
    };
    EXPECT_EXIT(
        {
            Announcer::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "announcer deleted at exit");
}
