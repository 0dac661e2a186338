#pragma once

// A minigame on the forms' display with the build's layouts, owned by a stage flow that
// records the help it is asked for, over a profile kept in the test's own folder. The random
// generator is pinned, so each deal is the same on every run.

#include "engine/core/Random.h"
#include "engine/render/RenderObject.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"
#include "game/screens/MGCommon.h"
#include "tests/game/forms/FormFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class HintRecordingFlow final : public GameLogic
{
public:
    using GameLogic::ShowTutorialHint;
    void ShowTutorialHint(int kind, bool, const Vector3&) override { hints.push_back(kind); }

    std::vector<int> hints;
};

class MinigameFixture : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        AddOwnFiles();
        StartGui();
        m_profile.SetFolder(m_user_folder);
        m_profile.SetName(u"player");
        CurrentProfile = &m_profile;
        RandomSetState(1);
    }

    void TearDown() override
    {
        CurrentProfile = nullptr;
        // The minigames still under "user" go with the window tree.
        FormFixture::TearDown();
        std::filesystem::remove_all(m_user_folder);
    }

    // Files of the test's own folder, which shadows the build's data.
    virtual void AddOwnFiles() {}

    // Made, owned by the recording flow, shown and run until it works; one frame more, so
    // that the hit boxes stand where the first drawing put them.
    template <class Game>
    Game* Open()
    {
        auto* game = new Game();
        game->SetOwner(&m_flow);
        ShowAndWait(game);
        return game;
    }

    void ShowAndWait(MGCommon* game)
    {
        game->Show();
        RunUntil([game] { return game->GetState() == GameFramework::GameForm::WORKING; }, 120);
        Frame();
    }

    // Frames until the condition holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    // Press at the start, move there in steps, release at the end.
    void Drag(float x0, float y0, float x1, float y1, int steps = 8)
    {
        MoveTo(x0, y0);
        Press(x0, y0);
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            MoveTo(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
        Release(x1, y1);
    }

    static Vector3 CentreOf(const GUIWindow* window) { return window->GetVisual().GetModel()->m_box.GetCenter(); }

    void ClickWindow(const GUIWindow* window)
    {
        const Vector3 centre = CentreOf(window);
        Click(centre.x, centre.y);
    }

    // ARGB of the GUI point in the frame last drawn.
    std::uint32_t PixelAt(int x, int y) const
    {
        return m_screen[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)];
    }

    // The pop-up's panel, beside its text, shows in the last frame.
    bool PopupDrawn() const
    {
        const std::uint32_t pixel = PixelAt(320, 440);
        const int r = static_cast<int>((pixel >> 16) & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        return std::abs(r - 242) < 12 && std::abs(g - 217) < 12 && std::abs(b - 191) < 12;
    }

    // The popup shows and is drawn; then it goes, and the game marks itself solved and hides.
    void ExpectCompleteEnd(MGCommon* game)
    {
        ASSERT_TRUE(game->GetPopup()->IsVisible());
        Frames(10);
        EXPECT_TRUE(PopupDrawn());
        ASSERT_TRUE(RunUntil([game] { return !game->IsVisible() && !game->GetPopup()->IsVisible(); }, 400));
        EXPECT_EQ(game->GetProperty("to_main_menu"), "false");
        EXPECT_TRUE(m_profile.m_minigames_done[game->GetName()]);
        // The next minigame shown writes the profile first: the mark is in the file.
        ShowAndWait(game);
        EXPECT_TRUE(SavedProfile()->m_minigames_done[game->GetName()]);
    }

    std::unique_ptr<Profile> SavedProfile() const
    {
        auto saved = std::make_unique<Profile>();
        saved->SetFolder(m_user_folder);
        saved->SetName(u"player");
        EXPECT_TRUE(saved->ReadFile());
        return saved;
    }

    std::string m_user_folder { testsupport::MakeTempDir("minigame_user") };
    Profile m_profile;
    HintRecordingFlow m_flow;
};
