// The trophy room with the build's layout: stands after the profile's grades, the reveal of a
// new trophy and its click gate.

#include "game/screens/TrophyScreen.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "game/flow/Profile.h"
#include "tests/game/forms/FormFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a real TrophyScreen frame by frame against a profile the fixture owns, and reads the
// outcome from the visibility of the room's named children and from its pending and revealing
// names. A test first fills in the profile's grades or the "add_trophy" property, then shows the
// room, since Show is what takes them up. A named trophy goes from pending to revealing, waits for
// a click, hides, and only then does the back button return.
class TrophyScreenTest : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
        CurrentProfile = &m_profile;
        m_room = new TrophyScreen();
    }

    void TearDown() override
    {
        // The global points into this fixture, so it must be cleared before the fixture is
        // destroyed or it would dangle into the next test.
        CurrentProfile = nullptr;
        FormFixture::TearDown();
    }

    // The name must exist in the layout, as the found child is used unchecked.
    bool Shown(const char* name) const { return m_room->FindChild(name)->IsVisible(); }
    WString StaticText(const char* name) const { return dynamic_cast<GUIStatic*>(m_room->FindChild(name))->GetText(); }

    // Frames until the room works and a reveal (if any) has started.
    void Open()
    {
        m_room->Show();
        // The limit of 120 frames makes a room that never starts working fail the checks instead
        // of hanging the run.
        for (int frame = 0; frame < 120 && m_room->GetState() != GameFramework::GameForm::WORKING; ++frame)
            Frame();
        Frame();
    }

    Profile m_profile;
    TrophyScreen* m_room { nullptr };
};

TEST_F(TrophyScreenTest, StandsShowTheGradesOfTheProfile)
{
    // The index is the stand and the value its grade: entry 1 holds 3 and shows "gold_1", entry 2
    // holds 1 and shows "bronze_2", while 0 leaves the "inactive_" child enabled.
    m_profile.m_trophies = { 0, 3, 1, 0, 0, 0, 0, 0, 0, 0 };
    Open();
    EXPECT_TRUE(m_room->FindChild("inactive_0")->IsEnabled());
    EXPECT_FALSE(m_room->FindChild("inactive_1")->IsEnabled());
    EXPECT_TRUE(Shown("gold_1"));
    EXPECT_TRUE(Shown("bronze_2"));
    for (const char* hidden : { "bronze_0", "silver_0", "gold_0", "bronze_1", "silver_1", "silver_2", "gold_2" })
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_FALSE(Shown("reveal_glow"));
    EXPECT_TRUE(Shown("back_button"));
    EXPECT_TRUE(m_room->GetRevealing().empty());
}

TEST_F(TrophyScreenTest, ANewTrophyIsRevealedOnceAndAClickAfterTheGateEndsIt)
{
    // Grade 2 is silver, matching the name below; the stand still stays hidden until the reveal
    // starts.
    m_profile.m_trophies[3] = 2;
    m_room->SetProperty("add_trophy", "silver_3");
    m_room->Show();
    // Named twice before its reveal: revealed once.
    m_room->Show();
    EXPECT_EQ(m_room->GetPending().size(), 1u);
    EXPECT_FALSE(Shown("silver_3"));
    for (int frame = 0; frame < 120 && m_room->GetRevealing().empty(); ++frame)
        Frame();
    ASSERT_FALSE(m_room->GetRevealing().empty());
    EXPECT_TRUE(Shown("silver_3"));
    EXPECT_TRUE(Shown("reveal_glow"));
    EXPECT_TRUE(m_room->GetPending().empty());
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    EXPECT_EQ(StaticText("title_text"), texts->GetText("silver_3_title"));
    EXPECT_EQ(StaticText("text_0"), texts->GetText("silver_3"));
    EXPECT_FALSE(Shown("back_button"));

    // Before half a second a click does nothing.
    Click(512.0f, 400.0f);
    EXPECT_NE(m_room->GetPhase(), TrophyScreen::HIDING);
    Frames(30);
    ASSERT_EQ(m_room->GetPhase(), TrophyScreen::WAITING);
    Click(512.0f, 400.0f);
    EXPECT_EQ(m_room->GetPhase(), TrophyScreen::HIDING);
    // Hiding takes a number of frames, so the revealing name empties some time after the click.
    for (int frame = 0; frame < 300 && !m_room->GetRevealing().empty(); ++frame)
        Frame();
    EXPECT_TRUE(m_room->GetRevealing().empty());
    Frame();
    EXPECT_TRUE(Shown("back_button"));
    EXPECT_TRUE(Shown("text_back"));
}

TEST_F(TrophyScreenTest, ANameWithoutAStandIsDroppedAndTheRoomGoesOn)
{
    m_room->SetProperty("add_trophy", "gold_42");
    Open();
    Frame();
    EXPECT_TRUE(m_room->GetPending().empty());
    EXPECT_TRUE(m_room->GetRevealing().empty());
    EXPECT_TRUE(Shown("back_button"));
}

} // namespace
