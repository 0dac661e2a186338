// A newspaper page: its exit button fades it out; a page without the button or without its
// layout stays up until its owner closes it.

#include "game/screens/NewspaperScreen.h"
#include "tests/game/forms/FormFixture.h"
#include "tests/support/ResourceTestTypes.h"

#include <gtest/gtest.h>

namespace {

using GameFramework::GameForm;

class NewspaperScreenTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
    }

    // Waits at most 120 frames for WORKING and does not fail if the page never gets there, so a
    // page that is stuck shows up only in the checks that follow.
    void Open(NewspaperScreen* page)
    {
        page->Show();
        for (int frame = 0; frame < 120 && page->GetState() != GameForm::WORKING; ++frame)
            Frame();
        // One frame more, so that the page has been drawn in its working state before a click is
        // aimed at it.
        Frame();
    }
};

TEST_F(NewspaperScreenTest, TheExitButtonFadesThePageOut)
{
    auto* page = new NewspaperScreen("gui\\newspaper\\newspaper_3");
    EXPECT_FALSE(page->IsVisible());
    Open(page);
    EXPECT_EQ(User()->GetCapturedChild(), page) << "the page takes the input";
    Click(880.0f, 70.0f);
    EXPECT_EQ(page->GetState(), GameForm::DISAPPEARING);
    Frames(40);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_NE(User()->GetCapturedChild(), page);
}

TEST_F(NewspaperScreenTest, APageWithoutItsButtonOrLayoutWaitsForItsOwner)
{
    NewspaperScreen* missing = nullptr;
    // Built inside the capture because the constructor itself logs the layout it could not load.
    const std::string log = CaptureLog([&] { missing = new NewspaperScreen("gui\\newspaper\\newspaper_99"); });
    EXPECT_TRUE(Contains(log, "newspaper_99")) << log;
    EXPECT_TRUE(missing->GetChildren().empty());
    Open(missing);
    // The same point and the same 40 frames that close newspaper_3 in the test above, so a page
    // still visible here has ignored the click rather than being caught halfway through its fade.
    Click(880.0f, 70.0f);
    Frames(40);
    EXPECT_TRUE(missing->IsVisible());
    missing->Hide();
    Frames(40);
    EXPECT_FALSE(missing->IsVisible());
}

} // namespace
