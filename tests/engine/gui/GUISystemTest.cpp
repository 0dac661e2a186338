#include "engine/gui/GUISystem.h"

#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/CameraHandle.h"
#include "engine/render/CameraManager.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/GuiDisplayFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class GUISystemTest : public GuiDisplayFixture
{
};

std::vector<std::string> ChildNames(const GUIWindow& window)
{
    std::vector<std::string> names;
    for (const GUIWindow* child : window.GetChildren())
        names.push_back(child->GetName());
    return names;
}

TEST_F(GUISystemTest, RootHoldsUserThenCursorThenLaterWindowsAndInitRunsOnce)
{
    GUISystem* gui = Gui();
    GUIWindow* root = GUIWindowManager::Instance()->GetWindow("root");
    ASSERT_EQ(gui->GetRoot(), root);
    EXPECT_EQ(GUIWindowManager::Instance()->GetWindow("cursor"), gui->GetCursor());
    CameraHandle* camera = gui->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ((*camera)->m_orthographic, 1u);
    EXPECT_FLOAT_EQ((*camera)->m_near, 1000.0f);
    EXPECT_FLOAT_EQ((*camera)->m_far, -1000.0f);
    EXPECT_FLOAT_EQ((*camera)->m_width, 1024.0f);
    EXPECT_NE(gui->GetTextTable(), nullptr);
    EXPECT_NE(gui->GetFontTable(), nullptr);
    // Every window is drawn in the GUI camera.
    EXPECT_EQ(User()->GetVisual().GetCamera(), camera);

    gui->Init();
    EXPECT_EQ(gui->GetCamera(), camera);
    new GUIWindow("late", root);
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string> { "user", "cursor", "late" }));
}

TEST_F(GUISystemTest, ModelRegistryReplacesByNameAndRemovesNothingOnceGone)
{
    RenderObject first, second;
    Gui()->AddModel("scene\\a", &first);
    Gui()->AddModel("scene\\b", &first);
    Gui()->AddModel("scene\\a", &second);
    EXPECT_EQ(Gui()->FindModel("scene\\a"), &second);
    GUISystem::RemoveModel(&first);
    EXPECT_EQ(Gui()->FindModel("scene\\b"), nullptr);
    EXPECT_EQ(Gui()->FindModel("scene\\a"), &second);
    GUISystem::RemoveModel(&first); // not registered any more

    delete GUISystem::Instance();
    GUISystem::RemoveModel(&second);
    EXPECT_FALSE(GUISystem::Exists());
}

// At exit the render manager, made before the GUI system, is deleted before it; the window
// tree goes later still, with the window manager.
TEST_F(GUISystemTest, GuiGoesAfterTheRenderManagerWithoutReachingIt)
{
    OpenSampleData();
    LoadUnderUser(R"(<layout><window name="quad" shader="models\skin" size="64 64 1"/></layout>)");
    Update();
    Render();
    m_manager->GetRenderSystem()->EndFrame();
    m_in_frame = false;

    delete RenderManager::Instance();
    delete GUISystem::Instance();
    EXPECT_FALSE(RenderManager::Exists());
    delete GUIWindowManager::Instance();
    EXPECT_FALSE(RenderManager::Exists());
}

// The same order when the singleton registry deletes them at process exit, which may come
// after the process's other statics are gone: the windows' textures still leave the stages.
TEST_F(GUISystemTest, GuiDeletedAtProcessExitEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenSampleData();
            LoadUnderUser(R"(<layout><window name="quad" shader="models\skin" size="64 64 1"/></layout>)");
            Update();
            Render();
            m_manager->GetRenderSystem()->EndFrame();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
