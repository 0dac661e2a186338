/*
 * Checks the window manager's lookup by name: the root is there without being added, a later entry
 * replaces an earlier one, and a missing name gives null and one log line. What is logged is read
 * by catching stderr around a call.
 */
#include "engine/gui/GUIWindowManager.h"

#include "engine/gui/GUIWindow.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Captures cannot be nested, since gtest allows one stderr capture at a time.
std::string CaptureLog(const std::function<void()>& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// Counts matches that do not overlap. The part must not be empty, or the search would never
// advance.
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class GUIWindowManagerTest : public testing::Test
{
protected:
    void TearDown() override { guitest::TearDownGui(); }
};

TEST_F(GUIWindowManagerTest, RootExistsFromTheStartAndLaterEntriesReplace)
{
    GUIWindowManager* manager = GUIWindowManager::Instance();
    GUIWindow* root = nullptr;
    const std::string log = CaptureLog([&] { root = manager->GetWindow("root"); });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;

    auto* first = new GUIWindow("layer", root);
    auto* second = new GUIWindow("layer", root);
    manager->AddWindow("layer", first);
    manager->AddWindow("layer", second);
    EXPECT_EQ(manager->GetWindow("layer"), second);
}

TEST_F(GUIWindowManagerTest, MissingNameIsLoggedAsTextNeverAsFormat)
{
    GUIWindowManager* manager = GUIWindowManager::Instance();
    // Starts as a non-null value, so the null checked below must come from the lookup.
    GUIWindow* found = reinterpret_cast<GUIWindow*>(1);
    const std::string log = CaptureLog([&] { found = manager->GetWindow("menu %s %n %d"); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(CountOf(log, "GUIWindowManager: window menu %s %n %d not found "), 1u) << log;
}

} // namespace
