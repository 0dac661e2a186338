// The build's grid pictures as the player sees them, through the real layouts' models: a button
// in each of its states, a totem check box, an icon and a chip each fill their face with the
// colour of one cell of their grid, never with the whole grid squeezed into a strip.

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/game/forms/FormFixture.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

class GridCellTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
    }

    void TearDown() override
    {
        guitest::TearDownGui();
        m_forms.clear();
        m_scenes.clear();
        FormFixture::TearDown();
    }

    // A window of the given tag over a model of the form (or of the plain scene), loaded; the
    // window shown before it is hidden.
    GUIWindow* Show(const std::string& tag, const std::string& form, const std::string& model,
        const std::string& attributes = "", bool scene = false)
    {
        if (m_shown != nullptr)
            m_shown->SetProperty("visible", "false");
        if (scene) {
            m_scenes.emplace_back();
            m_scenes.back().Load(form);
            EXPECT_FALSE(m_scenes.back().IsEmpty()) << form;
        } else {
            m_forms.emplace_back();
            m_forms.back().Load(form);
            EXPECT_FALSE(m_forms.back().IsEmpty()) << form;
        }
        const std::string name = "probe_" + std::to_string(m_forms.size() + m_scenes.size());
        guitest::LoadInto(*User(),
            "<layout><" + tag + " name=\"" + name + "\" model=\"" + form + "\\" + model + "\" " + attributes
                + "/></layout>");
        GUIWindow* window = User()->FindChild(name);
        m_shown = window;
        EXPECT_NE(window, nullptr) << form << "\\" << model;
        if (window != nullptr) {
            EXPECT_NE(window->GetVisual().GetModel(), nullptr) << form << "\\" << model;
        }
        return window;
    }

    // Samples across the window's face, out to two pixels from its sides (where filtering
    // would blend in a neighbouring cell), show grid cell `cell`; or only its middle.
    void ExpectFace(const GUIWindow* window, std::uint32_t cell, const std::string& what, bool middleOnly = false)
    {
        ExpectFace(
            window, imagegen::GridCellColor(cell), "the colour of cell " + std::to_string(cell), what, middleOnly);
    }

    void ExpectFace(const GUIWindow* window, const Color& c, const std::string& colour, const std::string& what,
        bool middleOnly = false)
    {
        const BoundingBox& box = window->GetVisual().GetModel()->m_box;
        const Vector3& low = box.GetWorldMin();
        const Vector3& high = box.GetWorldMax();
        const auto samples = [middleOnly](float from, float to) {
            const float middle = (from + to) / 2.0f;
            if (middleOnly)
                return std::vector<int> { static_cast<int>(middle) };
            return std::vector<int> { static_cast<int>(from) + 2, static_cast<int>((from + middle) / 2.0f),
                static_cast<int>(middle), static_cast<int>((middle + to) / 2.0f), static_cast<int>(to) - 3 };
        };
        const int expected[3] = { imagegen::ColorByte(c.r), imagegen::ColorByte(c.g), imagegen::ColorByte(c.b) };
        for (const int x : samples(low.x, high.x)) {
            for (const int y : samples(low.y, high.y)) {
                const std::uint32_t pixel
                    = m_screen[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)];
                const int got[3] = { static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                    static_cast<int>(pixel & 0xFF) };
                for (int k = 0; k < 3; ++k)
                    ASSERT_LE(std::abs(got[k] - expected[k]), 3)
                        << what << ": pixel " << x << ", " << y << " is " << std::hex << (pixel & 0xFFFFFF) << std::dec
                        << ", not " << colour;
            }
        }
    }

    std::deque<cResourcePtr<GUIFormResource>> m_forms;
    std::deque<cResourcePtr<SceneResource>> m_scenes;
    GUIWindow* m_shown { nullptr };
};

// Buttons over the four-state grid in the screens that use it: normal, hover, pressed and
// disabled each show their own cell over the whole button.
TEST_F(GridCellTest, AButtonShowsTheCellOfItsStateOverItsWholeFace)
{
    struct Case {
        const char* form;
        const char* model;
    };
    const Case cases[] = {
        { "gui\\windows\\main_menu", "start_game_btn" },
        { "gui\\windows\\end_level_window", "back_to_game" },
        { "gui\\windows\\high_scores", "ok" },
        { "gui\\windows\\yes_no_small_window", "no" },
        { "gui\\trophy_room\\trophy_room", "back_button" },
        { "gui\\game_panel\\game_panel", "menu_button" },
        { "gui\\shop_screen\\shop_screen", "play_button" },
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.form) + "\\" + c.model;
        auto* button = dynamic_cast<GUIButton*>(Show("button", c.form, c.model));
        ASSERT_NE(button, nullptr) << what;
        MoveTo(1, 1);
        Frame();
        const BoundingBox& box = button->GetVisual().GetModel()->m_box;
        const float x = (box.GetWorldMin().x + box.GetWorldMax().x) / 2.0f;
        const float y = (box.GetWorldMin().y + box.GetWorldMax().y) / 2.0f;
        ASSERT_EQ(button->GetState(), 0) << what;
        ExpectFace(button, imagegen::ButtonStateColor(0), "the normal colour", what + ", normal");
        MoveTo(x, y);
        ASSERT_EQ(button->GetState(), 1) << what;
        ExpectFace(button, imagegen::ButtonStateColor(1), "the hover colour", what + ", hover");
        Press(x, y);
        ASSERT_EQ(button->GetState(), 2) << what;
        ExpectFace(button, imagegen::ButtonStateColor(2), "the pressed colour", what + ", pressed");
        Release(x, y);
        button->SetEnable(false);
        Frame();
        ASSERT_EQ(button->GetState(), 3) << what;
        ExpectFace(button, imagegen::ButtonStateColor(3), "the disabled colour", what + ", disabled");
    }
}

// A totem slot of the panel is a check box over a 4 x 4 grid: its frames pick single cells of it.
TEST_F(GridCellTest, ATotemSlotShowsOneCellOfItsGridForEachLook)
{
    GUIWindow* totem = Show("checkbox", "gui\\game_panel\\game_panel", "totem_2");
    ASSERT_NE(totem, nullptr);
    MoveTo(1, 1);
    Frame();
    ExpectFace(totem, 0, "unchecked");
    totem->SetProperty("checked", "true");
    Frame();
    ExpectFace(totem, 3, "checked");
    totem->SetEnable(false);
    Frame();
    ExpectFace(totem, 8, "checked and disabled");
}

// An icon window over the 4 x 2 icon grid, and the chips' layers over their row of twelve
// symbol cells (judged in the symbol's middle, where it holds its plain colour).
TEST_F(GridCellTest, IconsAndChipsShowTheirChosenCell)
{
    GUIWindow* icon = Show("icon", "gui\\icons\\icons", "icon", "icon_width=\"4\" icon_height=\"2\"", true);
    ASSERT_NE(icon, nullptr);
    for (const std::uint32_t cell : { 0u, 5u, 3u, 7u }) {
        icon->SetProperty("icon", std::to_string(cell));
        Frame();
        ExpectFace(icon, cell, "icon " + std::to_string(cell));
    }

    for (const char* layer : { "i_chip", "i_key", "i_tough" }) {
        GUIWindow* chip = Show("window", "chips\\chips", layer, "matrix=\"1 0 0 0 1 0 0 0 1 512 384 0\"");
        ASSERT_NE(chip, nullptr);
        for (const std::uint32_t colour : { 0u, 4u, 7u, 11u }) {
            chip->GetVisual().GetModel()->GetShaderInstance().SetPosition(0, static_cast<float>(colour));
            Frame();
            ExpectFace(chip, colour, std::string(layer) + ", colour " + std::to_string(colour), true);
        }
    }
}

} // namespace
