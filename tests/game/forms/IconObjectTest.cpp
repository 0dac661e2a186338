// The "icon" window over the build's icon grid: eight coloured cells, four columns by two rows.

#include "game/flow/IconObject.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kModel = "gui\\icons\\icons\\icon";

class IconObjectTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
        m_scene.Load("gui\\icons\\icons");
        ASSERT_FALSE(m_scene.IsEmpty());
    }

    void TearDown() override
    {
        guitest::TearDownGui();
        m_scene.Reset();
        FormFixture::TearDown();
    }

    IconObject* Load(const std::string& attributes)
    {
        guitest::LoadInto(*User(), "<layout><icon name=\"icon\" " + attributes + "/></layout>");
        auto* icon = dynamic_cast<IconObject*>(User()->FindChild("icon"));
        EXPECT_NE(icon, nullptr);
        return icon;
    }

    std::uint32_t CentrePixel() const
    {
        return m_screen[static_cast<std::size_t>(kHeight - 1 - 384) * kWidth + 512] & 0xFFFFFF;
    }

    cResourcePtr<SceneResource> m_scene;
};

// The cell moves the texture under the model by whole cells, so each cell draws its own
// colours, and a cell chosen again draws the same ones.
TEST_F(IconObjectTest, TheChosenCellMovesTheTextureUnderTheModel)
{
    IconObject* icon = Load(std::string("model=\"") + kModel + "\" icon_width=\"4\" icon_height=\"2\"");
    EXPECT_STREQ(icon->GetTypeName(), "icon");
    std::vector<std::uint32_t> seen;
    for (const int cell : { 0, 6, 3, 0 }) {
        icon->SetProperty("icon", std::to_string(cell));
        Frame();
        seen.push_back(CentrePixel());
    }
    EXPECT_NE(seen[0], 0u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_EQ(seen[3], seen[0]);
}

TEST_F(IconObjectTest, AGridSizeChangedAfterTheCellKeepsTheCell)
{
    IconObject* icon = Load(std::string("model=\"") + kModel + "\" icon_width=\"4\" icon_height=\"2\"");
    icon->SetProperty("icon", "5");
    icon->SetProperty("icon_width", "2");
    EXPECT_EQ(icon->GetProperty("icon"), "5");
    const NetSize size = icon->GetVisual().GetModel()->GetShaderInstance().GetNetSize();
    EXPECT_EQ(size.columns, 2u);
    EXPECT_EQ(size.rows, 2u);
}

// A grid of no columns or rows would divide by zero when the cell is placed.
TEST_F(IconObjectTest, GridSizesBelowOneAreOne)
{
    IconObject* icon = Load(std::string("icon_width=\"0\" icon_height=\"-3\" model=\"") + kModel + "\"");
    EXPECT_EQ(icon->GetIconWidth(), 1);
    EXPECT_EQ(icon->GetIconHeight(), 1);
    const NetSize size = icon->GetVisual().GetModel()->GetShaderInstance().GetNetSize();
    EXPECT_EQ(size.columns, 1u);
    EXPECT_EQ(size.rows, 1u);
    icon->SetProperty("icon", "2");
    Frame();
}

TEST_F(IconObjectTest, WithoutAModelNothingIsDrawnAndTheCellIsIgnored)
{
    IconObject* icon = Load("icon_width=\"4\" icon=\"3\"");
    EXPECT_EQ(icon->GetVisual().GetModel(), nullptr);
    EXPECT_EQ(icon->GetIconWidth(), 4);
    icon->SetProperty("icon", "2");
    Frame();
    EXPECT_EQ(CentrePixel(), 0u);
    // The grid size given before the model arrives is applied with it.
    icon->SetProperty("model", kModel);
    EXPECT_EQ(icon->GetVisual().GetModel()->GetShaderInstance().GetNetSize().columns, 4u);
}

} // namespace
