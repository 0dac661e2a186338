// The cursor window fed with real mouse events through the window layer and the input manager.

#include "engine/gui/GUICursor.h"

#include "engine/core/cApplication.h"
#include "engine/gui/GUISystem.h"
#include "tests/engine/gui/GuiDisplayFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class GUICursorTest : public GuiDisplayFixture
{
protected:
    void Resize(int width, int height) { cApplication::Instance()->SetWindowMode(0, 0, width, height, false); }
};

TEST_F(GUICursorTest, MousePixelsMapIntoTheFourThirdsAreaBetweenTheBars)
{
    struct Case {
        int width, height;
        int mouseX, mouseY;
        float x, y;
    };
    const Case cases[] = {
        { 1024, 768, 0, 767, 0.0f, 0.0f },
        { 1024, 768, 1023, 0, 1023.0f, 767.0f },
        // 16:9 has bars of 240 pixels on either side.
        { 1920, 1080, 240, 1079, 0.0f, 0.0f },
        { 1920, 1080, 1680, 540, 1024.0f, 768.0f * 539.0f / 1080.0f },
        { 1920, 1080, 960, 0, 512.0f, 768.0f * 1079.0f / 1080.0f },
        // At exactly 3:2 there is no bar.
        { 1200, 800, 600, 400, 512.0f, 768.0f * 399.0f / 800.0f },
        // Narrower than 4:3: the whole width.
        { 800, 800, 400, 0, 512.0f, 768.0f * 799.0f / 800.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.mouseX) + ", "
            + std::to_string(c.mouseY));
        Resize(c.width, c.height);
        PushMotion(c.mouseX, c.mouseY);
        Update();
        const Vector2 position = Gui()->GetCursorPosition();
        EXPECT_NEAR(position.x, c.x, 1e-3f);
        EXPECT_NEAR(position.y, c.y, 1e-3f);
        // The pick ray of the frame starts at the position of the same frame.
        const float* ray = Gui()->GetPickRay();
        EXPECT_FLOAT_EQ(ray[0], position.x);
        EXPECT_FLOAT_EQ(ray[1], position.y);
        EXPECT_FLOAT_EQ(ray[2], -100.0f);
        EXPECT_FLOAT_EQ(ray[5], 1100.0f);
    }
}

TEST_F(GUICursorTest, WindowWithoutHeightKeepsTheLastPosition)
{
    Resize(1024, 768);
    PushMotion(512, 383);
    Update();
    const Vector2 before = Gui()->GetCursorPosition();
    EXPECT_NEAR(before.y, 384.0f, 1e-3f);

    Resize(1024, 0);
    PushMotion(10, 10);
    Update();
    EXPECT_FLOAT_EQ(Gui()->GetCursorPosition().x, before.x);
    EXPECT_FLOAT_EQ(Gui()->GetCursorPosition().y, before.y);
}

TEST_F(GUICursorTest, SelectingANameWithoutACursorHidesThePointer)
{
    GUICursor* cursor = Gui()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->IsVisible());
    // The headless display makes no cursors, and a number without a picture has none either:
    // both names are stored without one.
    cursor->AddCursor(1000, "cursor");
    cursor->AddCursor(7, "other");
    EXPECT_EQ(cursor->FindCursor("cursor"), nullptr);
    // A second add under a name keeps what the first one stored.
    platform::Cursor* first = cursor->FindCursor("other");
    cursor->AddCursor(1000, "other");
    EXPECT_EQ(cursor->FindCursor("other"), first);

    SDL_ShowCursor(SDL_ENABLE);
    cursor->SetCursor("clock");
    EXPECT_EQ(cApplication::Instance()->GetCursor(), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace
