// The options dialog with the build's layout: volumes applied while the sliders move and
// given back by cancel, defaults, and the full-screen box applied by ok alone.

#include "game/framework/GameOptions.h"
#include "engine/core/cConfig.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundSystem.h"
#include "game/framework/GameFormState.h"
#include "tests/game/forms/FormFixture.h"

#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

#include <string>

using namespace GameFramework;

namespace {

// Tests press the buttons by position, so these centres must follow the build's layout. All three
// buttons share kButtonY, and only x tells them apart.
constexpr float kOkX = 332.0f;
constexpr float kDefaultsX = 512.0f;
constexpr float kCancelX = 692.0f;
constexpr float kButtonY = 200.0f;

class GameOptionsTest : public FormFixture
{
protected:
    // The GUI has to be running before the dialog is built from its layout. Both volumes start at
    // 70, away from the 100 that defaults sets, so a restored volume cannot be mistaken for a
    // default one.
    void SetUp() override
    {
        FormFixture::SetUp();
        StartGui();
        // The configuration is a singleton shared with other tests, so the value found here is
        // kept and TearDown writes it back.
        m_saved_full_screen = cConfig::Instance()->GetValue("video_fullscreen");
        cConfig::Instance()->SetValue("video_fullscreen", "false");
        m_sound = cSoundSystem::Instance();
        // Volumes are set in percent but read back as a fraction: 70 here is 0.7f from
        // GetSoundVolume.
        m_sound->SetSoundVolume(70);
        m_sound->SetMusicVolume(70);
        m_options = new GameOptions("gui\\windows\\options", &m_return);
    }

    void TearDown() override
    {
        cConfig::Instance()->SetValue("video_fullscreen", m_saved_full_screen);
        // The mixer listens to the application, which goes with the display.
        delete cSoundSystem::Instance();
        FormFixture::TearDown();
    }

    // Three frames take the dialog from appearing to WORKING, which the tests wait for before they
    // click. A failed ASSERT here returns from Open alone, and the calling test carries on.
    void Open()
    {
        m_options->Show();
        Frames(3);
        ASSERT_EQ(m_options->GetState(), GameForm::WORKING);
    }

    GUIWindow* Child(const char* name) const { return m_options->FindChild(name); }

    std::string m_saved_full_screen;
    cSoundSystem* m_sound { nullptr };
    // This state has no game, parent or form. The tests only compare its address with what the
    // dialog requests on closing.
    GameFormState m_return { GameStateOwner {}, nullptr };
    GameOptions* m_options { nullptr };
};

TEST_F(GameOptionsTest, CancelWithoutTouchingKeepsVolumesThatFloatsCannotHold)
{
    Open();
    EXPECT_EQ(Child("sound_volume")->GetProperty("cur"), "70.000000");
    Click(kCancelX, kButtonY);
    // The comparison is exact on purpose. 0.7 has no exact float form, so a volume rebuilt from
    // the slider's 0 to 100 scale could differ in its last bit, while one that was kept or saved
    // does not.
    EXPECT_EQ(m_sound->GetSoundVolume(), 0.7f);
    EXPECT_EQ(m_sound->GetMusicVolume(), 0.7f);
    EXPECT_EQ(m_options->GetRequestedState(), &m_return);
}

TEST_F(GameOptionsTest, SlidersApplyAtOnceAndCancelGivesTheSavedVolumesBack)
{
    Open();
    Child("music_volume")->SetProperty("cur", "30");
    // No frame runs between setting the slider and this check, so the volume has to change within
    // SetProperty itself. The tolerant comparison allows for rounding when 30 is scaled to 0.3.
    EXPECT_FLOAT_EQ(m_sound->GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_sound->GetSoundVolume(), 0.7f);
    Click(kCancelX, kButtonY);
    EXPECT_EQ(m_sound->GetMusicVolume(), 0.7f);
}

TEST_F(GameOptionsTest, DefaultsApplyTheVolumesAndTickFullScreenWhichCancelDrops)
{
    Open();
    // Ticked first so that defaults has something to clear, as the box is already unticked when
    // the dialog opens.
    Child("relax_mode")->SetProperty("checked", "true");
    Click(kDefaultsX, kButtonY);
    EXPECT_FLOAT_EQ(m_sound->GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_sound->GetMusicVolume(), 1.0f);
    EXPECT_EQ(Child("full_screen")->GetProperty("checked"), "true");
    EXPECT_EQ(Child("relax_mode")->GetProperty("checked"), "false");
    Click(kCancelX, kButtonY);
    EXPECT_EQ(m_sound->GetSoundVolume(), 0.7f);
    // Defaults ticked the box, yet the setting is still false: unlike the volumes, the tick is
    // only a pending choice until ok is pressed.
    EXPECT_EQ(cConfig::Instance()->GetValue("video_fullscreen"), "false");
}

TEST_F(GameOptionsTest, OkResetsTheDisplayOnlyWhenFullScreenChanged)
{
    Open();
    std::string log = CaptureLog([&] { Click(kOkX, kButtonY); });
    // An absent word proves little if it is misspelt here. The second half of the test finds the
    // same "Reseting" in the log, which shows that this spelling is the one written.
    EXPECT_EQ(log.find("Reseting"), std::string::npos) << log;
    EXPECT_EQ(cConfig::Instance()->GetValue("video_fullscreen"), "false");
    EXPECT_EQ(m_options->GetRequestedState(), &m_return);

    // The first ok left a request for the return state. Show has to clear it, or the reopened
    // dialog would still be asking to leave.
    m_options->Show();
    EXPECT_EQ(m_options->GetRequestedState(), nullptr);
    Frames(3);
    Child("full_screen")->SetProperty("checked", "true");
    log = CaptureLog([&] { Click(kOkX, kButtonY); });
    EXPECT_EQ(cConfig::Instance()->GetValue("video_fullscreen"), "true");
    EXPECT_NE(log.find("Reseting"), std::string::npos) << log;
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    // The display was made again with the setting, its device objects restored.
    RenderSystem* render = RenderManager::Instance()->GetRenderSystem();
    EXPECT_TRUE(GetRenderSettings().video_fullscreen);
    EXPECT_FALSE(render->DeviceObjectsNeedRestore());
    // One more frame is drawn to exercise the restored device objects after the reset.
    Frame();
}

// A layout without the full-screen box: ok is logged once, changes no display and still closes.
TEST_F(GameOptionsTest, OkWithoutTheFullScreenBoxIsLoggedOnceAndCloses)
{
    delete Child("full_screen");
    const std::string log = CaptureLog([&] {
        // Two rounds give the count below its meaning: ok is pressed twice without the box, but
        // the message may appear once only.
        for (int i = 0; i < 2; ++i) {
            Open();
            Click(kOkX, kButtonY);
            EXPECT_EQ(m_options->GetRequestedState(), &m_return);
        }
    });
    EXPECT_EQ(CountOf(log, "has no window full_screen"), 1u) << log;
    EXPECT_EQ(log.find("Reseting"), std::string::npos) << log;
    EXPECT_EQ(cConfig::Instance()->GetValue("video_fullscreen"), "false");
}

TEST_F(GameOptionsTest, RelaxModeIsUntickedOnEveryShow)
{
    Open();
    Child("relax_mode")->SetProperty("checked", "true");
    Click(kOkX, kButtonY);
    Frames(2);
    Open();
    EXPECT_EQ(Child("relax_mode")->GetProperty("checked"), "false");
}

// Without a return state the dialog closes itself.
TEST_F(GameOptionsTest, WithoutAReturnStateOkStartsTheDisappearPhase)
{
    // The fixture's dialog has a return state, so this case needs one of its own. Both use the
    // same layout with ok in the same place, and hiding the other leaves the click to this one.
    auto* inGame = new GameOptions("gui\\windows\\options", nullptr);
    m_options->SetVisible(false);
    inGame->Show();
    Frames(3);
    Click(kOkX, kButtonY);
    // The click only starts the closing. The form is hidden after the two frames that follow.
    EXPECT_EQ(inGame->GetState(), GameForm::DISAPPEARING);
    Frames(2);
    EXPECT_FALSE(inGame->IsVisible());
}

// Each volume's thumb is drawn on its own track where its value puts it (the track runs from
// 360 to 760, a thumb is 32 wide), and dragging one moves its own volume alone.
TEST_F(GameOptionsTest, EachVolumeHasItsOwnThumbOnItsTrack)
{
    Open();
    Child("music_volume")->SetProperty("cur", "30");
    Frame();
    // GUI y grows upwards while the rows of m_screen run from the top down, hence kHeight - 1 - y.
    // The mask drops the top byte, leaving red, green and blue to compare with the colour of a
    // button's normal state.
    const auto thumbAt = [this](float x, float y) {
        const std::uint32_t pixel = m_screen[static_cast<std::size_t>(kHeight - 1 - static_cast<int>(y)) * kWidth
            + static_cast<std::size_t>(x)];
        const Color normal = imagegen::ButtonStateColor(0);
        return (pixel & 0xFFFFFF)
            == (std::uint32_t(imagegen::ColorByte(normal.r)) << 16 | std::uint32_t(imagegen::ColorByte(normal.g)) << 8
                | imagegen::ColorByte(normal.b));
    };
    // The thumb's left edge travels 400 - 32 = 368 units, and 16 more reaches its centre. At 0.7
    // that is 360 + 257.6 + 16 = 633.6, and at 0.3 it is 486.4.
    const float soundX = 360.0f + (400.0f - 32.0f) * 0.7f + 16.0f;
    const float musicX = 360.0f + (400.0f - 32.0f) * 0.3f + 16.0f;
    // Each position is also tried on the other track, so two thumbs drawn on one track, or both at
    // the same value, would fail.
    EXPECT_TRUE(thumbAt(soundX, 500.0f));
    EXPECT_FALSE(thumbAt(musicX, 500.0f));
    EXPECT_TRUE(thumbAt(musicX, 430.0f));
    EXPECT_FALSE(thumbAt(soundX, 430.0f));

    MoveTo(soundX, 500.0f);
    Press(soundX, 500.0f);
    MoveTo(soundX - 100.0f, 500.0f);
    Release(soundX - 100.0f, 500.0f);
    // A drag is measured against the whole track of 400, giving 0.7 - 100 / 400 = 0.45. Dividing
    // by the thumb's travel of 368 would give about 0.43, outside the tolerance.
    EXPECT_NEAR(m_sound->GetSoundVolume(), 0.45f, 0.01f);
    EXPECT_FLOAT_EQ(m_sound->GetMusicVolume(), 0.3f);
}

} // namespace
