/*
 * Checks the registry through which device objects hear that the device was lost or restored.
 * Objects join it on construction, including by copy, and leave it on destruction. The static
 * notify calls walk it in order, and the test objects log each callback into the fixture's list,
 * whose contents and order are then compared.
 */
#include "engine/render/DeviceObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Points at the running fixture's list and is null between tests, so a Named object may be
// notified only while a test runs.
std::vector<std::string>* g_calls = nullptr;

struct Named : DeviceObject {
    explicit Named(std::string n)
        : name(std::move(n))
    {}
    void OnDeviceLost() override { g_calls->push_back("lost " + name); }
    void OnDeviceRestore() override { g_calls->push_back("restore " + name); }
    std::string name;
};

class DeviceObjectTest : public testing::Test
{
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(DeviceObjectTest, PassesFollowConstructionOrderAndSkipTheDestroyed)
{
    auto a = std::make_unique<Named>("a");
    auto b = std::make_unique<Named>("b");
    auto c = std::make_unique<Named>("c");
    // Removing the middle object shows that the order of the remaining two is kept.
    b.reset();
    DeviceObject::NotifyDeviceLost();
    DeviceObject::NotifyDeviceRestore();
    EXPECT_EQ(calls, (std::vector<std::string> { "lost a", "lost c", "restore a", "restore c" }));
}

TEST_F(DeviceObjectTest, RestorePassToleratesObjectsRegisteringAndLeaving)
{
    // A texture rebuilding itself may make and drop device objects while the pass runs.
    struct Rebuilder : DeviceObject {
        std::unique_ptr<Named>* victim { nullptr };
        std::vector<std::unique_ptr<Named>> made;
        void OnDeviceRestore() override
        {
            g_calls->push_back("restore rebuilder");
            // Destroys an object that registered later and has not been reached yet, so the pass
            // must not call it.
            victim->reset();
            // Registering many objects at once makes the registry grow while the pass is walking
            // it.
            for (int i = 0; i < 64; ++i)
                made.push_back(std::make_unique<Named>("new"));
        }
    };
    Rebuilder rebuilder;
    auto later = std::make_unique<Named>("later");
    rebuilder.victim = &later;
    DeviceObject::NotifyDeviceRestore();
    EXPECT_EQ(calls, (std::vector<std::string> { "restore rebuilder" }));
    calls.clear();
    DeviceObject::NotifyDeviceRestore();
    // The second pass creates another 64 objects, which again have to wait. The total is the
    // rebuilder plus the first 64, not 129.
    EXPECT_EQ(calls.size(), 1u + 64u) << "the new objects hear the next pass";
}

TEST_F(DeviceObjectTest, CopiesRegisterThemselves)
{
    // The registry is shared by the whole process, so the test measures growth instead of an
    // absolute size.
    const std::size_t before = DeviceObject::GetRegistry().size();
    Named a("a");
    Named copy(a);
    EXPECT_EQ(DeviceObject::GetRegistry().size(), before + 2);
    DeviceObject::NotifyDeviceLost();
    EXPECT_EQ(calls, (std::vector<std::string> { "lost a", "lost a" }));
}

} // namespace
