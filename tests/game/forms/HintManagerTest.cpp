// Hover hints over the buttons of the question box's layout, with the ok box's layout as the
// popup, the cursor moved by pushed SDL events and the manager run after every frame.

#include "game/framework/HintManager.h"
#include "engine/core/Matrix4.h"
#include "engine/core/cApplication.h"
#include "game/framework/GameForm.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameFramework;

namespace {

constexpr float kYesX = 402.0f;
constexpr float kNoX = 622.0f;
constexpr float kButtonY = 290.0f;
// Away from every registered window.
constexpr float kAwayX = 900.0f;
constexpr float kAwayY = 700.0f;

class HintManagerTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
        m_screen_form = new GameForm("screen", nullptr);
        m_screen_form->SetLayout("gui\\windows\\yes_no_small_window");
        m_screen_form->Show();
        m_popup = new GameForm("popup", nullptr);
        m_popup->SetLayout("gui\\windows\\ok_small_window");
        Step(3);
    }

    void Register(const char* child, const std::string& id = "")
    {
        HintEntry entry;
        entry.handler = MakeDelegate(this, &HintManagerTest::OnHint);
        entry.id = id.empty() ? std::string("hint_") + child : id;
        m_hints.Register(m_screen_form->FindChild(child), entry);
    }

    void OnHint(sHintCallback& callback)
    {
        m_calls.push_back(callback.id);
        callback.popup = m_popup;
    }

    // Frames, each followed by the manager's step.
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            m_hints.Update(kDt);
        }
    }

    void Move(float x, float y)
    {
        MoveTo(x, y);
        m_hints.Update(kDt);
    }

    GameForm* m_screen_form { nullptr };
    GameForm* m_popup { nullptr };
    HintManager m_hints;
    std::vector<std::string> m_calls;
};

TEST_F(HintManagerTest, RestingLessThanTheDelayShowsNothing)
{
    Register("yes");
    Move(kYesX, kButtonY);
    Step(23); // 0.4 s
    Move(kAwayX, kAwayY);
    Step(40);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_FALSE(m_popup->IsVisible());
}

TEST_F(HintManagerTest, TheHandlerRunsOnceTheDelayIsPastAndThenEveryFrame)
{
    Register("yes");
    Move(kYesX, kButtonY);
    int frames = 0;
    while (m_calls.empty() && frames < 60) {
        Step(1);
        ++frames;
    }
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(m_calls.front(), "hint_yes");
    EXPECT_TRUE(m_popup->IsVisible());
    Step(5);
    EXPECT_EQ(m_calls.size(), 6u);
    // Leaving hides it at once.
    Move(kAwayX, kAwayY);
    EXPECT_EQ(m_popup->GetState(), GameForm::DISAPPEARING);
    const std::size_t calls = m_calls.size();
    Step(10);
    EXPECT_EQ(m_calls.size(), calls);
    EXPECT_FALSE(m_popup->IsVisible());
}

// The scan meets the new window before it lets go of the old one when the new one was
// registered first: then the popup goes at once.
TEST_F(HintManagerTest, MovingToAnotherWindowHidesThePopupAndRestartsTheDelay)
{
    Register("no");
    Register("yes");
    Move(kYesX, kButtonY);
    Step(35);
    ASSERT_TRUE(m_popup->IsVisible());
    Move(kNoX, kButtonY);
    EXPECT_EQ(m_popup->GetState(), GameForm::DISAPPEARING);
    const std::size_t calls = m_calls.size();
    Step(25);
    EXPECT_EQ(m_calls.size(), calls) << "the delay starts again";
    Step(15);
    EXPECT_EQ(m_calls.back(), "hint_no");
    EXPECT_TRUE(m_popup->IsVisible());
}

TEST_F(HintManagerTest, InvisibleAndDisabledWindowsGetNoHint)
{
    Register("yes");
    Register("no");
    m_screen_form->FindChild("yes")->SetVisible(false);
    m_screen_form->FindChild("no")->SetEnable(false);
    Move(kYesX, kButtonY);
    Step(40);
    Move(kNoX, kButtonY);
    Step(40);
    EXPECT_TRUE(m_calls.empty());
}

// Registered twice, a window keeps the last id; where windows overlap, the first registered
// wins ("panel" lies under the whole box).
TEST_F(HintManagerTest, TheLastRegistrationCountsAndTheFirstOfOverlappingWindowsWins)
{
    Register("yes");
    Register("yes", "again");
    Register("panel");
    Move(kYesX, kButtonY);
    Step(35);
    ASSERT_FALSE(m_calls.empty());
    EXPECT_EQ(m_calls.back(), "again");
    Move(kNoX, kButtonY);
    Step(40);
    EXPECT_EQ(m_calls.back(), "hint_panel");
}

// The popup is centred on the cursor with its top at the cursor's height; near the right edge
// it is moved left until its right edge meets the view's (1024 GUI units, whatever the
// window's size in pixels); near the bottom nothing moves it.
TEST_F(HintManagerTest, ThePopupHangsUnderTheCursorInsideTheViewsRightEdge)
{
    Register("panel");
    // The ok box's widest part, its panel, is 600 wide and centred at (512, 384), 280 high.
    Move(500.0f, 400.0f);
    Step(35);
    ASSERT_TRUE(m_popup->IsVisible());
    const Matrix4& centred = m_popup->GetWorldMatrix();
    // The cursor lands within a pixel of the point.
    EXPECT_NEAR(centred(3, 0), 500.0f - 512.0f, 1.5f);
    EXPECT_NEAR(centred(3, 1), 400.0f - 384.0f - 140.0f, 1.5f);

    Move(800.0f, 300.0f);
    Step(1);
    const Matrix4& shifted = m_popup->GetWorldMatrix();
    EXPECT_FLOAT_EQ(812.0f + shifted(3, 0), 1024.0f) << "the right edge on the view's";
    EXPECT_NEAR(shifted(3, 1), 300.0f - 384.0f - 140.0f, 1.5f);
}

} // namespace

namespace {

// In a 1280 x 960 window the view is still 1024 units wide: a popup is kept inside the view,
// not inside the window's pixels.
TEST_F(HintManagerTest, InAWideWindowThePopupStaysInsideTheView)
{
    cApplication::Instance()->SetWindowMode(0, 0, 1280, 960, false);
    Step(2);
    ASSERT_EQ(cApplication::Instance()->GetClientWidth(), 1280);
    Register("panel");
    Move(800.0f, 300.0f);
    Step(35);
    ASSERT_TRUE(m_popup->IsVisible());
    EXPECT_NEAR(812.0f + m_popup->GetWorldMatrix()(3, 0), 1024.0f, 0.01f);
}

} // namespace
