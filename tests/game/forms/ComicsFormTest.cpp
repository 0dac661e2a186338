// Comics and credits with the build's layouts: clicks that jump ahead by 20 frames, the caption
// fading in once the pictures end, and how the player's input closes the form.

#include "game/screens/ComicsForm.h"
#include "engine/core/cApplication.h"
#include "engine/gui/GUIStatic.h"
#include "engine/render/RenderObject.h"
#include "platform/Window.h"
#include "tests/game/forms/JournalFixture.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

using GameFramework::GameForm;

constexpr const char* kPage = "gui\\comics\\comics_1\\comics_1_0";

class ComicsFormTest : public JournalFixture
{
protected:
    // The first frame after Show is enough for the form to be WORKING, which the first test
    // asserts. The page has no owner to delete it here, so tests that run several cases delete the
    // form themselves.
    ComicsForm* Start(bool endWithoutFade, bool clickSkips)
    {
        auto* form = new ComicsForm(kPage, endWithoutFade, nullptr, clickSkips);
        form->Show();
        Frame();
        return form;
    }

    // Returns a reference into the live model of panel_0, so its m_position has to be read again
    // after each step, and the reference is of no use once the form is deleted.
    static AnimationController& Pictures(ComicsForm* form)
    {
        return form->FindChild("panel_0")->GetVisual().GetModel()->m_animation;
    }

    // Every picture at the frame.
    static void SetFrame(ComicsForm* form, float frame)
    {
        // Children without a model are passed over, since GetModel() gives null for them.
        for (GUIWindow* child : form->GetChildren()) {
            if (RenderObject* model = child->GetVisual().GetModel())
                model->m_animation.m_position = frame;
        }
    }

    // The pictures at their last frame: the caption starts on the next update.
    void EndPictures(ComicsForm* form)
    {
        // The jump to frame 79 saves playing the pictures through. The wait is capped at 30
        // frames, so a caption that does not start fails the assertion instead of hanging the run.
        // ASSERT_TRUE leaves only this helper; the calling test goes on.
        SetFrame(form, 79.0f);
        FramesWhile([form] { return !form->IsCaptionShown(); }, 30);
        ASSERT_TRUE(form->IsCaptionShown());
    }

    static Uint32 WindowId() { return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow())); }
};

// Blocks start at frames 0, 20, 40 and 60, and a click goes to the next start: 39 leads to 40, 40
// to 60, 0 to 20. Without skipping, 39 plus three thirds of a frame is 40, the middle of the range
// from 39.5 to 40.5.
TEST_F(ComicsFormTest, AClickJumpsToTheNextBlockOnlyWhenAllowed)
{
    // The position after the click must be at least low and less than high.
    struct Case {
        bool clickSkips;
        float from;
        float low;
        float high;
    };
    // A click takes three frames of a third of a picture frame each.
    const Case cases[] = {
        { true, 39.0f, 40.0f, 41.0f },
        { true, 40.0f, 60.0f, 61.0f },
        { true, 0.0f, 20.0f, 21.0f },
        // The credits of the stage flow cannot be skipped.
        { false, 39.0f, 39.5f, 40.5f },
    };
    for (const Case& c : cases) {
        ComicsForm* form = Start(false, c.clickSkips);
        ASSERT_EQ(form->GetState(), GameForm::WORKING);
        SetFrame(form, c.from);
        Click(512.0f, 384.0f);
        const float at = Pictures(form).m_position;
        EXPECT_GE(at, c.low) << c.from;
        EXPECT_LT(at, c.high) << c.from;
        EXPECT_FALSE(form->IsCaptionShown());
        // Each case has a form of its own, hidden and stepped once before the delete, so nothing
        // of its position reaches the next case.
        form->Hide();
        Frame();
        delete form;
    }
}

TEST_F(ComicsFormTest, TheCaptionFadesInAfterThePicturesAndClicksNoLongerJump)
{
    ComicsForm* form = Start(false, true);
    GUIStatic* caption = form->GetCaption();
    EXPECT_FALSE(caption->IsVisible());
    Frame();
    EXPECT_EQ(LitWithin(412.0f, 0.0f, 612.0f, 40.0f), 0);
    EndPictures(form);
    // EndPictures stops at the frame that first shows the caption, so its alpha has only just left
    // zero.
    const float early = caption->GetAlpha();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.1f);
    Frames(30);
    // Thirty frames are half a second and add 0.5, so the full fade takes one second. The next 40
    // frames would add about 0.67 more, which shows that alpha stops at 1.
    EXPECT_NEAR(caption->GetAlpha(), early + 0.5f, 0.05f);
    Frames(40);
    EXPECT_FLOAT_EQ(caption->GetAlpha(), 1.0f);
    EXPECT_GT(LitWithin(412.0f, 0.0f, 612.0f, 40.0f), 100) << "the caption at the bottom";
    EXPECT_EQ(form->GetState(), GameForm::WORKING) << "it waits for the player";

    // The pictures also stand still by now: the three frames of the click would otherwise move the
    // position even without a jump.
    const float before = Pictures(form).m_position;
    Click(512.0f, 384.0f);
    EXPECT_FLOAT_EQ(Pictures(form).m_position, before);
}

TEST_F(ComicsFormTest, InputEndsTheFormAtOnceOrAfterTheFadeAndGivesTheCaptureBack)
{
    struct Case {
        bool endWithoutFade;
        int minFrames;
        int maxFrames;
    };
    // With the fade the form stays WORKING for about 60 frames, one second. The count begins after
    // the three frames that Click itself runs.
    const Case cases[] = { { true, 0, 3 }, { false, 58, 64 } };
    for (const Case& c : cases) {
        // The holder has the capture before the form is shown, so the test can tell giving it back
        // from merely clearing it.
        auto* holder = new GUIWindow("holder", User());
        User()->SetCapture(holder);
        ComicsForm* form = Start(c.endWithoutFade, false);
        EXPECT_EQ(User()->GetCapturedChild(), form);
        EndPictures(form);
        Click(512.0f, 384.0f);
        const int frames = FramesWhile([form] { return form->GetState() == GameForm::WORKING; }, 120);
        EXPECT_GE(frames, c.minFrames) << c.endWithoutFade;
        EXPECT_LE(frames, c.maxFrames) << c.endWithoutFade;
        if (!c.endWithoutFade) {
            EXPECT_LE(form->GetAlpha(), 0.0f);
        }
        // The form leaves WORKING before it turns invisible, hence a second wait.
        FramesWhile([form] { return form->IsVisible(); }, 30);
        EXPECT_FALSE(form->IsVisible());
        EXPECT_EQ(form->GetState(), GameForm::HIDDEN);
        EXPECT_EQ(User()->GetCapturedChild(), holder);
        // The holder is the captured child again at this point, so the capture is cleared while
        // the holder still exists.
        User()->SetCapture(nullptr);
        delete form;
        delete holder;
    }
}

TEST_F(ComicsFormTest, AButtonHeldWhileTheCaptionFadesInContinues)
{
    ComicsForm* form = Start(true, false);
    MoveTo(512.0f, 384.0f);
    // The press arrives while the pictures still run and no release follows until the form is
    // gone. The form therefore has to look at whether the button is down, not wait for a new
    // press.
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, 512, 384);
    Frame();
    EndPictures(form);
    FramesWhile([form] { return form->IsVisible(); }, 30);
    EXPECT_FALSE(form->IsVisible());
    testsupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, 512, 384);
    Frame();
}

TEST_F(ComicsFormTest, AKeyContinuesTheCredits)
{
    auto* credits = new ComicsForm("gui\\credits\\credits", true, nullptr, false);
    credits->Show();
    Frame();
    EndPictures(credits);
    // The key stays down for a whole frame before its release is pushed, so the form's update can
    // see it pressed.
    testsupport::PushKey(WindowId(), SDL_SCANCODE_SPACE, true);
    Frame();
    testsupport::PushKey(WindowId(), SDL_SCANCODE_SPACE, false);
    FramesWhile([credits] { return credits->IsVisible(); }, 30);
    EXPECT_FALSE(credits->IsVisible());
}

} // namespace
