// The sample form "gui\samples\demo" as the build writes it, from the data folder and from a
// pack: built under "user", clicked through and typed into with pushed SDL events, its frames
// and events read back.

#include "engine/core/InputManager.h"
#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFormResource.h"
#include "engine/gui/GUIMenuItem.h"
#include "engine/gui/GUIRadioButton.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb8 {
    int r, g, b;
};

// The cells of the generated grids: red, green, blue, yellow, then cyan, magenta, white, brown.
const Rgb8 kCell[8] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 0 }, { 0, 255, 255 }, { 255, 0, 255 },
    { 255, 255, 255 }, { 127, 63, 0 } };

struct EventLog {
    void On(GUIWindow* window) { ++counts[window->GetName()]; }
    GUIWindow::Handler Handler() { return MakeDelegate(this, &EventLog::On); }
    std::map<std::string, int> counts;
};

class GuiSampleDemoTest : public FontFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path data = fs::path(ORV_BIN_DIR) / "data";
        // Types before groups: a group indexes its files by the types known when it opens.
        RegisterSoundResourceType(cResourceManager::Instance());
        if (!GetParam()) {
            OpenResources();
        } else {
            // The fonts, the GUI data and the two sounds, packed and mounted in a manager of
            // their own.
            const fs::path folder = fs::path(testsupport::MakeTempDir("demo_pack")) / "data";
            fs::create_directories(folder / "audio" / "game");
            for (const char* part : { "fonts", "gui" })
                fs::copy(data / part, folder / part, fs::copy_options::recursive);
            for (const char* sound : { "button03.wav", "text.wav" })
                fs::copy(data / "audio" / "game" / sound, folder / "audio" / "game" / sound);
            const std::string pack = folder.string() + ".pack";
            cResourceManager::Instance()->AddGroup(folder.string());
            ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(folder.string(), pack, ARCHIVE_SMALLEST));
            delete cResourceManager::Instance();
            RegisterTypes(cResourceManager::CreateInstance());
            RegisterSoundResourceType(cResourceManager::Instance());
            cResourceManager::Instance()->AddGroup(pack);
        }
        cSoundManager::CreateInstance();
        cTimerManager::Instance()->dt = 0.1f;
        m_window = SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow()));
    }

    void TearDown() override
    {
        guitest::TearDownGui();
        m_demo.Reset();
        delete cSoundManager::Instance();
        cTimerManager::Instance()->dt = 0.0f;
        FontFixture::TearDown();
    }

    // One frame as the main loop runs it: messages, input, the GUI's update and render steps,
    // then the key record cleared.
    void Frame()
    {
        testsupport::PumpAppMessages();
        InputManager::Instance()->Update(0.1f);
        m_screen = RunGuiFrame();
        cApplication::Instance()->m_key_flag = false;
    }

    void MoveTo(int x, int y)
    {
        m_x = x;
        m_y = y;
        testsupport::PushMotion(m_window, x, 767 - y, 0, 0);
        Frame();
    }

    void Button(bool down)
    {
        testsupport::PushButton(m_window, SDL_BUTTON_LEFT, down, m_x, 767 - m_y);
        Frame();
    }

    void Click(int x, int y)
    {
        MoveTo(x, y);
        Button(true);
        Button(false);
    }

    void ExpectCell(int x, int y, int cell, const std::string& what) const
    {
        const std::uint32_t argb = m_screen[static_cast<std::size_t>(767 - y) * kWidth + x];
        const Rgb8& c = kCell[cell];
        EXPECT_NEAR(static_cast<int>((argb >> 16) & 0xFF), c.r, 6) << what;
        EXPECT_NEAR(static_cast<int>((argb >> 8) & 0xFF), c.g, 6) << what;
        EXPECT_NEAR(static_cast<int>(argb & 0xFF), c.b, 6) << what;
    }

    template <class T>
    T* Control(const std::string& name) const
    {
        auto* control = dynamic_cast<T*>(m_root->FindChild(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    cResourcePtr<GUIFormResource> m_demo;
    GUIWindow* m_root { nullptr };
    std::vector<std::uint32_t> m_screen;
    Uint32 m_window { 0 };
    int m_x { 0 };
    int m_y { 0 };
};

TEST_P(GuiSampleDemoTest, EveryControlAnswersClicksAndTyping)
{
    EventLog clicks;
    EventLog changes;
    GUIEditBox* player = nullptr;
    const std::string log = CaptureLog([&] {
        InitGui();
        GUIWindow* user = GUIWindowManager::Instance()->GetWindow("user");
        m_demo.Load("gui\\samples\\demo");
        ASSERT_FALSE(m_demo.IsEmpty());
        m_demo->CreateWindows(user);
        m_root = user->FindChild("demo");
        ASSERT_NE(m_root, nullptr);
        for (const char* name : { "ok", "help", "off", "radio_3", "check", "start", "options", "credits" })
            m_root->FindChild(name)->SetEvent("on_click", clicks.Handler());
        for (const char* name : { "volume", "list", "player" })
            m_root->FindChild(name)->SetEvent("on_change", changes.Handler());
        player = Control<GUIEditBox>("player");
        // Hit boxes come from the render pass.
        MoveTo(1000, 20);
        Frame();

        // Buttons: a click, then the disabled one, which shows its disabled cell and no click.
        // Cells are read at the left eighth of each quad, where frame n shows cell n.
        ExpectCell(112, 680, 0, "ok, normal");
        ExpectCell(432, 680, 3, "off, disabled");
        MoveTo(160, 680);
        ExpectCell(112, 680, 1, "ok, hover");
        Button(true);
        ExpectCell(112, 680, 2, "ok, pressed");
        Button(false);
        Click(480, 680);
        EXPECT_EQ(clicks.counts["ok"], 1);
        EXPECT_EQ(clicks.counts["off"], 0);

        // The radio trio and the check box keep their checks.
        Click(280, 580);
        Click(400, 580);
        MoveTo(1000, 20);
        EXPECT_TRUE(Control<GUIRadioButton>("radio_3")->IsChecked());
        EXPECT_FALSE(Control<GUIRadioButton>("radio_2")->IsChecked());
        EXPECT_TRUE(Control<GUICheckBox>("check")->IsChecked());
        ExpectCell(259, 580, 3, "radio_3, checked");
        ExpectCell(179, 580, 0, "radio_2, unchecked");
        ExpectCell(379, 580, 3, "check, checked");

        // The slider's toddler dragged by 176 of the track's 400 units.
        MoveTo(124, 480);
        Button(true);
        MoveTo(300, 480);
        Button(false);
        EXPECT_FLOAT_EQ(Control<GUISlider>("volume")->GetValue(), 44.0f);

        // The scroll bar's dec button steps down the list, its inc button back up.
        auto* list = Control<GUIScroll>("list");
        Click(832, 168);
        EXPECT_FLOAT_EQ(list->GetValue(), 1.0f);
        Click(832, 632);
        EXPECT_FLOAT_EQ(list->GetValue(), 0.0f);

        // Menu items: one selected shows its background; the never_select one only clicks.
        auto* options = Control<GUIMenuItem>("options");
        Click(190, 320);
        EXPECT_TRUE(options->IsSelected());
        MoveTo(1000, 20);
        const std::uint32_t selected = m_screen[static_cast<std::size_t>(767 - 330) * kWidth + 400];
        EXPECT_NEAR(static_cast<int>((selected >> 8) & 0xFF), 127, 6) << "the selected background";
        Click(190, 270);
        EXPECT_EQ(clicks.counts["credits"], 1);
        EXPECT_FALSE(Control<GUIMenuItem>("credits")->IsSelected());

        // The edit box takes the typed name and a backspace.
        for (const char* letter : { "A", "n", "n", "a" }) {
            testsupport::PushText(m_window, letter);
            Frame();
        }
        testsupport::PushKey(m_window, SDL_SCANCODE_BACKSPACE, true);
        testsupport::PushKey(m_window, SDL_SCANCODE_BACKSPACE, false);
        Frame();
    });
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(m_demo->GetDataSource().IsPackEntry(), GetParam());
    EXPECT_EQ(ToUtf8(player->GetText()), "Ann");
    EXPECT_EQ(changes.counts["player"], 5);
    EXPECT_EQ(changes.counts["list"], 2);
    EXPECT_GE(changes.counts["volume"], 1);
    EXPECT_EQ(clicks.counts["options"], 1);
    EXPECT_EQ(clicks.counts["radio_3"], 1);
    EXPECT_EQ(clicks.counts["check"], 1);
    // Presses on the buttons and the typing each started their sound.
    EXPECT_GE(cSoundManager::Instance()->GetInstanceCount(), 8u);

    // The only names no resource answers are the fonts' shared opacity and the sound names the
    // sliders and scroll bars give their buttons.
    std::size_t allowed = CountOf(log, "Resource:32bit not found");
    for (const char* sound : { "GUI_SOUND_SLIDER_TODDLER_SELECT", "GUI_SOUND_SLIDER_TODDLER_CLICK",
             "GUI_SOUND_SCROLL_TODDLER_SELECT", "GUI_SOUND_SCROLL_TODDLER_CLICK", "GUI_SOUND_SCROLL_NAVIGATION_SELECT",
             "GUI_SOUND_SCROLL_NAVIGATION_CLICK" })
        allowed += CountOf(log, std::string("Resource:") + sound + " not found");
    EXPECT_EQ(CountOf(log, "not found"), allowed) << log;
    EXPECT_GT(CountOf(log, "Resource:GUI_SOUND_SCROLL_NAVIGATION_CLICK not found"), 0u);
}

INSTANTIATE_TEST_SUITE_P(FromFolderAndPack, GuiSampleDemoTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Pack" : "Folder"; });

} // namespace
