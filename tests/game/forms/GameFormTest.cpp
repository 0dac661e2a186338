// Forms frame by frame: phases, the entered-this-frame rule, input only while working, and
// the 0.5 s fades at 60 updates a second.

#include "game/framework/GameForm.h"
#include "engine/core/cTimerManager.h"
#include "game/framework/GameFadedMenu.h"
#include "game/framework/GameFadedWindow.h"
#include "game/framework/GameMenuBase.h"
#include "tests/game/forms/FormFixture.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GameFramework::GameForm;

namespace {

// The box layout has no appear animation and the page layout has one, which decides whether the
// appearing phase has something to wait for.
constexpr const char* kBox = "gui\\windows\\yes_no_small_window";
constexpr const char* kPage = "gui\\samples\\page";
// "no" of the box layout.
constexpr float kNoX = 622.0f;
// The height of the box's buttons in GUI units, counted from the bottom.
constexpr float kButtonY = 290.0f;

class GameFormTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
    }

    // The states after Show (or Hide) and each of `updates` frames.
    static std::vector<int> Run(GameForm* form, int updates, FormFixture* fixture)
    {
        // The result has one entry more than the updates, because the state before the first frame
        // is included. The function is static, so the fixture is passed in for its public Frame.
        std::vector<int> states { form->GetState() };
        for (int i = 0; i < updates; ++i) {
            fixture->Frame();
            states.push_back(form->GetState());
        }
        return states;
    }
};

// The numbers in the expected lists are the states: 1 hidden, 2 appearing, 3 working, 4
// disappearing.
TEST_F(GameFormTest, WithoutAnimationsAFormWorksFromTheSecondUpdateUntilHidden)
{
    auto* form = new GameForm("form", nullptr);
    EXPECT_EQ(form->GetState(), GameForm::NONE);
    form->SetLayout(kBox);
    EXPECT_EQ(form->GetState(), GameForm::HIDDEN);
    EXPECT_FALSE(form->IsVisible());

    form->Show();
    EXPECT_TRUE(form->IsVisible());
    // The first update skips the newly entered phase's step; the second ends it.
    std::vector<int> expected { 2, 2 };
    // One state before the first frame and 40 after the updates make 41: the two 2s, then 39 times
    // 3.
    expected.resize(41, 3);
    EXPECT_EQ(Run(form, 40, this), expected);

    form->Hide();
    // Disappearing follows the same rule as appearing: the first update after Hide skips the step,
    // and the second one hides the form.
    EXPECT_EQ(Run(form, 2, this), (std::vector<int> { 4, 4, 1 }));
    EXPECT_FALSE(form->IsVisible());

    // Hidden, Hide leaves it invisible in the disappear phase until the next Show.
    form->Hide();
    EXPECT_EQ(Run(form, 3, this), (std::vector<int> { 4, 4, 4, 4 }));
    EXPECT_FALSE(form->IsVisible());
    form->Show();
    EXPECT_EQ(Run(form, 2, this), (std::vector<int> { 2, 2, 3 }));
}

TEST_F(GameFormTest, HideDuringEachPhaseDisappears)
{
    // After 0 or 1 updates the form is still appearing, after 5 it is working. Hide has to lead to
    // the same end from both phases.
    for (const int updatesBeforeHide : { 0, 1, 5 }) {
        SCOPED_TRACE(updatesBeforeHide);
        auto* form = new GameForm("form" + std::to_string(updatesBeforeHide), nullptr);
        form->SetLayout(kBox);
        form->Show();
        Frames(updatesBeforeHide);
        form->Hide();
        EXPECT_EQ(form->GetState(), GameForm::DISAPPEARING);
        Frames(2);
        EXPECT_EQ(form->GetState(), GameForm::HIDDEN);
        delete form;
    }
}

TEST_F(GameFormTest, AnAppearAnimationRunsToItsEndBeforeWorking)
{
    auto* form = new GameForm("page", nullptr);
    form->SetLayout(kPage);
    form->Show();
    EXPECT_EQ(form->GetState(), GameForm::APPEARING);
    EXPECT_TRUE(form->IsAnyAnimationPlaying());
    int frames = 0;
    // The cap of 600 frames, ten seconds, turns an animation that never ends into a failed check
    // below instead of an endless loop.
    while (form->GetState() == GameForm::APPEARING && frames < 600) {
        Frame();
        ++frames;
        // The state is asked again because the frame just run may have ended the phase, and then
        // the animation may have stopped too.
        if (form->GetState() == GameForm::APPEARING) {
            EXPECT_TRUE(form->IsAnyAnimationPlaying()) << frames;
        }
    }
    EXPECT_EQ(form->GetState(), GameForm::WORKING);
    // A form without an animation works after exactly two updates, so a higher count shows that
    // the animation held the phase.
    EXPECT_GT(frames, 2);
    // Without a "working" animation it stays.
    Frames(30);
    EXPECT_EQ(form->GetState(), GameForm::WORKING);
}

// The box's "no" is clicked while a faded form appears and again once it works.
TEST_F(GameFormTest, TakesNoClickWhileAppearing)
{
    // A faded window is used because its fade keeps it appearing for about 30 updates, long enough
    // to fit a click in.
    auto* form = new GameFramework::GameFadedWindow("form", nullptr);
    form->SetLayout(kBox);
    int clicks = 0;
    struct Counter {
        int* count;
        void OnClick(GUIWindow*) { ++*count; }
    } counter { &clicks };
    form->SetChildEvent("no", "on_click", MakeDelegate(&counter, &Counter::OnClick));
    form->Show();
    // Show alone has already put the form into the appearing phase, so input is refused before the
    // first update as well.
    EXPECT_FALSE(form->HandleInput());
    Frame();
    // The frame before the click draws the layout, which places the button's hit box. Together
    // with the click's three frames that makes four updates, well inside the fade.
    Click(kNoX, kButtonY);
    ASSERT_EQ(form->GetState(), GameForm::APPEARING);
    EXPECT_EQ(clicks, 0);
    // With these the form has had 34 updates, past the end of the fade, so the same click at the
    // same point now counts.
    Frames(30);
    ASSERT_EQ(form->GetState(), GameForm::WORKING);
    Click(kNoX, kButtonY);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameFormTest, SetStateToTheCurrentStateRestartsNothing)
{
    auto* form = new GameForm("page", nullptr);
    form->SetLayout(kPage);
    form->Show();
    Frames(3);
    // The animation's state is remembered, not assumed, so the check holds whether or not it is
    // still playing after three frames.
    const bool playing = form->IsAnyAnimationPlaying();
    form->SetState(GameForm::APPEARING);
    Frame();
    EXPECT_EQ(form->IsAnyAnimationPlaying(), playing);
    // A second layout keeps the first tree but hides the form.
    const std::size_t children = form->GetChildren().size();
    form->SetLayout(kBox);
    EXPECT_EQ(form->GetChildren().size(), children);
    EXPECT_EQ(form->GetState(), GameForm::HIDDEN);
}

TEST_F(GameFormTest, CollectsNumberedChildrenUpToTheFirstGapAndChildrenByObject)
{
    auto* form = new GameForm("form", nullptr);
    form->SetState(GameForm::HIDDEN);
    // Counting from 1 finds p_1 and p_2 and stops at the missing p_3, so p_4 is not reached, and
    // p_0 lies before the start. The search by object ignores the numbers: name[2] is the digit,
    // and only p_1 and p_4 get "page_1".
    for (const char* name : { "p_1", "p_2", "p_4", "p_0" }) {
        auto* child = new GUIWindow(name, form);
        child->SetProperty("object", name[2] == '1' || name[2] == '4' ? "page_1" : "");
    }
    std::vector<GUIWindow*> numbered;
    form->CollectNumberedChildren("p", numbered, 1);
    ASSERT_EQ(numbered.size(), 2u);
    EXPECT_EQ(numbered[1]->GetName(), "p_2");
    std::vector<GUIWindow*> byObject;
    form->CollectChildrenByObject(byObject, "page_1");
    ASSERT_EQ(byObject.size(), 2u);
    EXPECT_EQ(byObject[1]->GetName(), "p_4");
}

TEST_F(GameFormTest, AMenuHiddenBeforeItWasEverShownLeavesTheCaptureAlone)
{
    auto* screen = new GUIWindow("screen", User());
    User()->SetCapture(screen);
    auto* menu = new GameFramework::GameMenuBase("menu", nullptr);
    menu->SetLayout(kBox);
    // The menu has not taken the capture yet, so it has no earlier holder to give it back to. Hide
    // must not replace the screen with nothing.
    menu->Hide();
    EXPECT_EQ(User()->GetCapturedChild(), screen);
    menu->Show();
    EXPECT_EQ(User()->GetCapturedChild(), menu);
    menu->Hide();
    // The capture moves within Show and Hide themselves; no frame runs between these checks.
    EXPECT_EQ(User()->GetCapturedChild(), screen);
}

// A layout whose model has a "working" animation, played once or looped.
class WorkingAnimationTest : public FormFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // The test parameter decides only this attribute, so the two runs differ in nothing but
        // the loop.
        const std::string loop = GetParam() ? " loop=\"true\"" : "";
        // The model and the resource that names it are added before StartGui, which opens the
        // test's folder.
        AddFile("test/working/m.mlf",
            modelgen::WriteModel(modelgen::ShapeModel(modelgen::Shape::Quad, Vector3(512, 384, 0), 100, 100, 4)));
        AddFile("working.resource",
            "<resources><resource name=\"test\\working\" type=\"form\"><models><model name=\"m\">"
            "<state name=\"working\" frames=\"0 3\""
                + loop
                + "/></model></models>"
                  "<form><window name=\"w\" model=\"m\"/></form></resource></resources>");
        StartGui();
    }
};

TEST_P(WorkingAnimationTest, AWorkingAnimationEndsTheWorkingPhaseUnlessItLoops)
{
    auto* form = new GameForm("form", nullptr);
    form->SetLayout("test\\working");
    form->Show();
    Frames(2);
    ASSERT_EQ(form->GetState(), GameForm::WORKING);
    EXPECT_TRUE(form->IsAnimationPlaying("working"));
    int frames = 0;
    // The looped run goes through all 300 frames, five seconds, and must still be working at the
    // end. The run played once leaves the loop as soon as the phase ends.
    while (form->GetState() == GameForm::WORKING && frames < 300) {
        Frame();
        ++frames;
    }
    if (GetParam()) {
        EXPECT_EQ(form->GetState(), GameForm::WORKING) << "a looping animation keeps the form working";
        EXPECT_TRUE(form->IsAnimationPlaying("working"));
    } else {
        EXPECT_EQ(form->GetState(), GameForm::DISAPPEARING) << frames;
        Frames(2);
        EXPECT_EQ(form->GetState(), GameForm::HIDDEN);
    }
}

// The names replace the numeric suffixes of the two runs, so a failure tells which kind of
// animation it was.
INSTANTIATE_TEST_SUITE_P(OnceAndLooped, WorkingAnimationTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Looped" : "Once"; });

// Alpha after Show and after each update at 60 updates a second.
template <class Faded>
std::vector<float> FadeIn(FormFixture& fixture, Faded* form, int updates, std::vector<int>& states)
{
    // Alphas start with the value before the first update, while states get one entry after each.
    // Hence alphas[i] and states[i - 1] belong to the same update.
    std::vector<float> alphas { form->GetAlpha() };
    for (int i = 0; i < updates; ++i) {
        fixture.Frame();
        alphas.push_back(form->GetAlpha());
        states.push_back(form->GetState());
    }
    return alphas;
}

TEST_F(GameFormTest, FadedFormsReachFullAlphaAfterHalfASecondAndWorkRightAfter)
{
    auto* window = new GameFramework::GameFadedWindow("faded_window", nullptr);
    window->SetLayout(kBox);
    window->Show();
    std::vector<int> states;
    const std::vector<float> alphas = FadeIn(*this, window, 32, states);
    EXPECT_FLOAT_EQ(alphas[0], 0.0f);
    // Each update adds 2/60, as the fade covers the whole range in half a second: after 15 updates
    // alpha is 0.5, after 29 about 0.967.
    for (int i = 1; i <= 29; ++i)
        EXPECT_NEAR(alphas[static_cast<std::size_t>(i)], i * 2.0f / 60.0f, 1e-4f) << i;
    EXPECT_NEAR(alphas[30], 1.0f, 1e-4f);
    // states[i] is after update i + 1: the timer runs out at about the 30th.
    EXPECT_EQ(states[28], GameForm::APPEARING);
    // states[29], right at the end of the timer, is left unchecked, because rounding in the summed
    // steps can put the end on either side of it.
    EXPECT_EQ(states[30], GameForm::WORKING) << "working in the update after the timer ran out";
    EXPECT_FLOAT_EQ(alphas[32], 1.0f);

    window->Hide();
    // Hide itself does not change alpha; the first update after it takes off the first 2/60.
    EXPECT_FLOAT_EQ(window->GetAlpha(), 1.0f);
    Frame();
    EXPECT_NEAR(window->GetAlpha(), 1.0f - 2.0f / 60.0f, 1e-4f);
    // With the frame above these are 32 updates: 30 for the fade and two to spare for reaching the
    // hidden state.
    Frames(31);
    EXPECT_EQ(window->GetState(), GameForm::HIDDEN);
}

// At 5 updates a second the fade-in stops at 0.8: the menu keeps it, the window goes opaque.
TEST_F(GameFormTest, AFadedMenuKeepsTheAlphaItsFadeInReached)
{
    // The fade goes by this step and not by the kDt that Frame hands to the input manager. At two
    // alpha units a second, each update adds 0.4, giving 0.4 and then 0.8, and the half second is
    // over before a third addition. TearDown and SetUp restore the step for the next test.
    cTimerManager::Instance()->dt = 0.2f;
    auto* menu = new GameFramework::GameFadedMenu("faded_menu", nullptr);
    menu->SetLayout(kBox);
    auto* window = new GameFramework::GameFadedWindow("faded_window", nullptr);
    window->SetLayout(kBox);
    menu->Show();
    window->Show();
    // The menu's Show ends opaque; its fade starts in the next update.
    EXPECT_FLOAT_EQ(menu->GetAlpha(), 1.0f);
    // The window starts transparent right in Show, unlike the menu, although both then fade at the
    // same rate.
    EXPECT_FLOAT_EQ(window->GetAlpha(), 0.0f);
    Frames(3);
    ASSERT_EQ(menu->GetState(), GameForm::WORKING);
    ASSERT_EQ(window->GetState(), GameForm::WORKING);
    EXPECT_NEAR(menu->GetAlpha(), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(window->GetAlpha(), 1.0f);
}

} // namespace
