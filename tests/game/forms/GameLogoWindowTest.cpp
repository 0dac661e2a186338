// The start-up logo on layouts of the test's own.

#include "game/framework/GameLogoWindow.h"
#include "tests/game/forms/FormFixture.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

using namespace GameFramework;

namespace {

// Supplies a layout with one emblem whose "working" animation is slow, so it cannot be the end of
// that animation that hides the logo within a few frames.
class GameLogoWindowTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Both files have to exist before StartGui opens the resources.
        AddFile("test/logo/m.mlf",
            modelgen::WriteModel(modelgen::ShapeModel(modelgen::Shape::Quad, Vector3(512, 384, 0), 100, 100, 4)));
        AddFile("logo.resource",
            "<resources><resource name=\"test\\logo\" type=\"form\"><models><model name=\"m\">"
            "<state name=\"working\" frames=\"0 3\" speed=\"0.2\"/></model></models>"
            "<form><window name=\"emblem\" model=\"m\"/></form></resource></resources>");
        StartGui();
    }
};

// The headless display makes no pointer pictures, so only the hiding is seen here.
TEST_F(GameLogoWindowTest, WithoutAWhiteBackgroundItHidesAtOnce)
{
    auto* logo = new GameLogoWindow("logo_window", "test\\logo");
    logo->Show();
    int working = 0;
    // Stops at the hidden state or after ten frames, so a logo that stays fails the checks below
    // instead of hanging.
    for (int i = 0; i < 10 && logo->GetState() != GameForm::HIDDEN; ++i) {
        Frame();
        // Counts the frames that end in WORKING.
        working += logo->GetState() == GameForm::WORKING ? 1 : 0;
    }
    EXPECT_LE(working, 1) << "gone at its first working step, though its emblem still plays";
    EXPECT_EQ(logo->GetState(), GameForm::HIDDEN);
    EXPECT_FALSE(logo->IsVisible());
}

} // namespace
