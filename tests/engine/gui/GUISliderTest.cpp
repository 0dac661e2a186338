// Sliders and scroll bars driven by pushed mouse events: values, their "on_change" events,
// track pages, drags and the step buttons' repeat delay.

#include "engine/gui/GUISlider.h"

#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIScroll.h"
#include "tests/engine/gui/ControlFixture.h"

#include <gtest/gtest.h>

namespace {

struct ChangeLog {
    void On(GUIWindow* window) { values.push_back(static_cast<GUISlider*>(window)->GetValue()); }
    GUIWindow::Handler Handler() { return MakeDelegate(this, &ChangeLog::On); }
    std::vector<float> values;
};

// A horizontal track from (100, 600) to (500, 664) drawn over the frames, and a vertical scroll
// bar whose track runs from (800, 100) to (864, 500) with its inc button above it and its dec
// button below; both toddlers are 64 x 64 and start at their track's start.
const char* const kLayout = R"(<layout><window name="form">
    <slider name="h" shader="test\frames" uv="0.25 0.25" matrix="400 0 0 0 64 0 0 0 1 100 600 0"
        orientation="GUI_ORIENTATION_HORIZONTAL" toddler_model="test\toddler_h" toddler_size="64 64"/>
    <scroll name="v" model="test\track_v" orientation="GUI_ORIENTATION_VERTICAL" toddler_model="test\toddler_v"
        toddler_size="64 64" inc_shader="test\frames" inc_matrix="64 0 0 0 64 0 0 0 1 800 500 0"
        dec_shader="test\frames" dec_matrix="64 0 0 0 64 0 0 0 1 800 36 0"/>
</window></layout>)";

class GUISliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        Load(kLayout);
        m_h = dynamic_cast<GUISlider*>(Find("form/h"));
        m_v = dynamic_cast<GUIScroll*>(Find("form/v"));
        ASSERT_TRUE(m_h && m_v);
        m_h->SetEvent("on_change", m_h_changes.Handler());
        m_v->SetEvent("on_change", m_v_changes.Handler());
    }

    GUISlider* m_h { nullptr };
    GUIScroll* m_v { nullptr };
    ChangeLog m_h_changes;
    ChangeLog m_v_changes;
};

TEST_F(GUISliderTest, ValuesAreClampedAndEachChangeRaisesOneEvent)
{
    m_h->SetProperty("cur", "150");
    EXPECT_EQ(m_h->GetProperty("cur"), "100.000000");
    m_h->SetProperty("cur", "100");
    m_h->SetProperty("cur", "150");
    EXPECT_EQ(m_h_changes.values, std::vector<float>({ 100.0f }));

    m_h->SetProperty("cur", "20");
    m_h->SetProperty("min", "30");
    EXPECT_FLOAT_EQ(m_h->GetValue(), 30.0f) << "min above the value raises it";
    EXPECT_EQ(m_h_changes.values.size(), 3u);

    m_h->SetProperty("orientation", "sideways");
    EXPECT_EQ(m_h->GetProperty("orientation"), "GUI_ORIENTATION_VERTICAL");
    EXPECT_EQ(m_v->GetProperty("orientation"), "GUI_ORIENTATION_VERTICAL");
}

TEST_F(GUISliderTest, AnEmptyRangePutsTheToddlerAtTheStart)
{
    m_h->SetProperty("max", "0");
    Frame();
    const RenderObject* toddler = m_h->GetToddler()->GetVisual().GetModel();
    EXPECT_FLOAT_EQ(toddler->m_box.GetWorldMin().x, 100.0f);
}

// A press held on the track pages on every frame toward the click until the toddler reaches
// the cursor at the end of the track; the vertical value grows downwards, so toward a click
// below the toddler is up.
TEST_F(GUISliderTest, AHeldTrackClickPagesTowardTheClickToTheEnd)
{
    struct Case {
        const char* what;
        GUISlider* slider;
        ChangeLog* log;
        float far_x, far_y, near_x, near_y;
    };
    for (const Case& test : { Case { "horizontal", m_h, &m_h_changes, 496, 632, 104, 632 },
             Case { "vertical", m_v, &m_v_changes, 832, 104, 832, 496 } }) {
        SCOPED_TRACE(test.what);
        MoveTo(test.far_x, test.far_y);
        Press();
        EXPECT_FLOAT_EQ(test.slider->GetValue(), 5.0f);
        for (int i = 0; i < 25; ++i)
            Frame();
        EXPECT_FLOAT_EQ(test.slider->GetValue(), 100.0f);
        EXPECT_EQ(test.log->values.size(), 20u) << "one event per page";
        Release();

        MoveTo(test.near_x, test.near_y);
        Press();
        for (int i = 0; i < 25; ++i)
            Frame();
        Release();
        EXPECT_FLOAT_EQ(test.slider->GetValue(), 0.0f);
        EXPECT_EQ(test.log->values.size(), 40u);
    }
    // The toddler followed: at 0 it is back at the track's start.
    EXPECT_FLOAT_EQ(m_v->GetToddler()->GetVisual().GetModel()->m_box.GetWorldMax().y, 500.0f);
}

TEST_F(GUISliderTest, ADragFollowsTheCursorOffTheTrackClamped)
{
    MoveTo(128, 632);
    Press();
    EXPECT_TRUE(m_h->IsDragging());
    EXPECT_FLOAT_EQ(m_h->GetValue(), 0.0f) << "a press on the toddler is no page";
    // 168 units of a 400-unit track of range 100.
    MoveTo(296, 632);
    EXPECT_FLOAT_EQ(m_h->GetValue(), 42.0f);
    MoveTo(296, 200);
    EXPECT_FLOAT_EQ(m_h->GetValue(), 42.0f) << "across the track changes nothing";
    MoveTo(1000, 200);
    EXPECT_FLOAT_EQ(m_h->GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(m_h->GetToddler()->GetVisual().GetModel()->m_box.GetWorldMax().x, 500.0f);
    MoveTo(800, 200);
    EXPECT_FLOAT_EQ(m_h->GetValue(), 50.0f);
    Release();
    EXPECT_FALSE(m_h->IsDragging());
    MoveTo(400, 632);
    EXPECT_FLOAT_EQ(m_h->GetValue(), 50.0f);
}

TEST_F(GUISliderTest, ADisabledSliderShowsState2AndIgnoresInput)
{
    MoveTo(496, 632);
    EXPECT_EQ(m_h->GetState(), 1);
    EXPECT_EQ(FrameAt(400, 632), 1);
    m_h->SetProperty("enable", "false");
    EXPECT_EQ(m_h->GetState(), 2);
    EXPECT_FALSE(m_h->GetToddler()->IsEnabled());
    Press();
    Release();
    EXPECT_FLOAT_EQ(m_h->GetValue(), 0.0f);
    EXPECT_EQ(FrameAt(400, 632), 2);
    // The same flag again changes nothing.
    m_h->SetProperty("enable", "false");
    EXPECT_EQ(m_h->GetState(), 2);
    m_h->SetProperty("enable", "true");
    EXPECT_EQ(m_h->GetState(), 0);
    Render();
    EXPECT_EQ(FrameAt(400, 632), 0);

    m_v->SetProperty("enable", "false");
    EXPECT_EQ(m_v->GetState(), 2);
    EXPECT_FALSE(m_v->GetIncButton()->IsEnabled() || m_v->GetDecButton()->IsEnabled());
}

TEST_F(GUISliderTest, TheStepButtonsStepByOneAtMostOncePerRepeatTime)
{
    cTimerManager::Instance()->dt = 0.05f;
    m_v->SetProperty("cur", "50");
    m_v_changes.values.clear();
    Click(832, 528);
    EXPECT_FLOAT_EQ(m_v->GetValue(), 49.0f) << "inc lowers";
    // Two frames, 0.1 s, after the step.
    Press();
    Release();
    EXPECT_FLOAT_EQ(m_v->GetValue(), 49.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    Press();
    Release();
    EXPECT_FLOAT_EQ(m_v->GetValue(), 48.0f);
    for (int i = 0; i < 5; ++i)
        Frame();
    Click(832, 64);
    EXPECT_FLOAT_EQ(m_v->GetValue(), 49.0f) << "dec raises";
    EXPECT_EQ(m_v_changes.values, std::vector<float>({ 49.0f, 48.0f, 49.0f }));
}

} // namespace
