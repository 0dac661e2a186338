/*
 * Checks how a KeyCurve turns a time into a colour's alpha and writes it to its target, a window
 * or a render object. The window tests go through AlphaAt(), which applies the curve and reads the
 * alpha back from the fixture's window.
 */
#include "engine/gui/KeyCurve.h"

#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

class KeyCurveTest : public testing::Test
{
protected:
    void TearDown() override { guitest::TearDownGui(); }

    float AlphaAt(KeyCurve& curve, float time)
    {
        curve.Apply(time);
        return m_window.GetAlpha();
    }

    GUIWindow m_window { "faded", nullptr };
};

TEST_F(KeyCurveTest, HoldsTheEndValuesAndInterpolatesBetween)
{
    KeyCurve inOrder(&m_window);
    inOrder.AddKey(0.0f, 0.0f);
    inOrder.AddKey(10.0f, 1.0f);
    // Keys added in falling time order must give the same curve as the sorted ones.
    KeyCurve reversed(&m_window);
    reversed.AddKey(10.0f, 1.0f);
    reversed.AddKey(0.0f, 0.0f);
    for (KeyCurve* curve : { &inOrder, &reversed }) {
        EXPECT_FLOAT_EQ(AlphaAt(*curve, -3.0f), 0.0f);
        EXPECT_FLOAT_EQ(AlphaAt(*curve, 5.0f), 0.5f);
        EXPECT_FLOAT_EQ(AlphaAt(*curve, 12.0f), 1.0f);
    }
    // Red, green and blue are always 1, whatever the window's colour was.
    m_window.SetColor(Color { 0.2f, 0.3f, 0.4f, 1.0f }, true);
    inOrder.Apply(5.0f);
    EXPECT_FLOAT_EQ(m_window.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(m_window.GetColor().b, 1.0f);
}

TEST_F(KeyCurveTest, OfTwoKeysAtOneTimeTheFirstAddedIsReached)
{
    KeyCurve curve(&m_window);
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(5.0f, 0.2f);
    curve.AddKey(5.0f, 0.8f);
    curve.AddKey(10.0f, 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(curve, 5.0f), 0.2f);
    // Half of the span from (0, 0) to (5, 0.2) gives 0.1; at 7.5 the span from (5, 0.8) to (10, 1)
    // gives 0.9.
    EXPECT_FLOAT_EQ(AlphaAt(curve, 2.5f), 0.1f);
    // Past the pair the span starts at the second key of that time.
    EXPECT_FLOAT_EQ(AlphaAt(curve, 7.5f), 0.9f);
}

TEST_F(KeyCurveTest, ModelCurveReadsTheModelsAbsoluteFrame)
{
    RenderObject model;
    model.m_animation.m_current_first = 4;
    model.m_animation.m_position = 1.0f;
    KeyCurve curve(&model);
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(10.0f, 1.0f);
    // First frame 4 plus position 1 is frame 5, half-way between the keys, hence 0.5; the passed 0
    // would give 0.
    curve.Apply(0.0f); // the given time is not used
    EXPECT_FLOAT_EQ(model.m_color.a, 0.5f);
    EXPECT_FLOAT_EQ(model.m_color.g, 1.0f);
    EXPECT_FLOAT_EQ(curve.GetColor().a, 0.5f);
}

TEST_F(KeyCurveTest, AlphaPropertyReadsTimeCommaPercent)
{
    m_window.SetProperty("alpha", "10,100");
    m_window.SetProperty("alpha", "0,0");
    m_window.SetProperty("alpha", "20");
    ASSERT_NE(m_window.GetFadeCurve(), nullptr);
    // The curve is (0, 0), (10, 1), (20, 0): a missing percent reads as 0.
    KeyCurve copy = *m_window.GetFadeCurve();
    EXPECT_FLOAT_EQ(AlphaAt(copy, 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(AlphaAt(copy, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(AlphaAt(copy, 25.0f), 0.0f);
}

} // namespace
