#pragma once

// The turn controller on a small board, driven as the play screen drives it: pushed SDL mouse
// and key events, the GUI's update, then the board's frame in the play screen's order, and a
// render so that the windows' hit boxes stand where they are drawn.

#include "engine/core/cApplication.h"
#include "engine/core/cTimerManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/game/board/ChipFixture.h"
#include "tests/support/SdlEvents.h"

#include <cmath>
#include <cstdint>
#include <vector>

class SelectorFixture : public ChipFixture
{
protected:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 5;
    static constexpr float kSpacing = 56.0f;

    void SetUp() override
    {
        ChipFixture::SetUp();
        m_profile.m_hints_shown.assign(Profile::HintCount, true);
        LevelRecord level;
        level.time = 600.0f;
        level.mana = 1000.0f;
        BuildLevel("board grid 5 5\nat 4 4 k\n", level);
        GamePanel::Instance()->StartLevel(level);
        m_selector = Selector::Instance();
    }

    // Column 0 on the left, row 0 at the top.
    Cell* At(int column, int row) const
    {
        float left = 1.0e9f;
        float top = -1.0e9f;
        for (Cell* cell : CellManager::Instance()->GetCells()) {
            if (cell->IsPlayable()) {
                left = std::min(left, cell->GetX());
                top = std::max(top, cell->GetY());
            }
        }
        for (Cell* cell : CellManager::Instance()->GetCells()) {
            if (cell->IsPlayable() && std::fabs(cell->GetX() - (left + kSpacing * static_cast<float>(column))) < 1.0f
                && std::fabs(cell->GetY() - (top - kSpacing * static_cast<float>(row))) < 1.0f)
                return cell;
        }
        ADD_FAILURE() << "no cell at " << column << ", " << row;
        return nullptr;
    }

    static Uint32 WindowId() { return SDL_GetWindowID(platform::SdlWindowOf(cApplication::Instance()->GetWindow())); }
    static int PixelX(float x) { return static_cast<int>(std::lround(x / 8.0f)); }
    static int PixelY(float y) { return 95 - static_cast<int>(std::lround(y / 8.0f)); }

    // One play frame of `ms`: events, the GUI, the board in the play screen's order, a render.
    void Frame(std::uint32_t ms = 20)
    {
        Update();
        m_clock.AdvanceMs(ms);
        cTimerManager* clock = cTimerManager::Instance();
        clock->Tick();
        ParticleManager::Instance()->Update(clock->dt);
        GamePanel::Instance()->Update(clock->dt);
        CellManager::Instance()->UpdateBoardFlags();
        ChipManager::Instance()->Update();
        m_selector->Update();
        GamePanel::Instance()->RefreshTotems();
        ExplosionManager::Instance()->Update();
        ConnectionManager::Instance()->Update();
        RenderBoard();
        m_selector->m_selection_marker.Render();
    }
    void Frames(int count, std::uint32_t ms = 20)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }
    // Frames until the controller and every chip rest; false after `limit`.
    bool Settle(int limit = 1500)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (m_selector->IsIdle() && ChipManager::Instance()->m_all_idle
                && CellManager::Instance()->AreAllChipsIdle() && !CellManager::Instance()->IsAnyCellEmpty()
                && ChipManager::Instance()->m_running_explosions.empty())
                return true;
        }
        return false;
    }

    void MoveTo(float x, float y)
    {
        m_x = x;
        m_y = y;
        PushMotion(PixelX(x), PixelY(y));
        Frame();
    }
    void MoveTo(const Cell* cell) { MoveTo(cell->GetX(), cell->GetY()); }
    void Button(Uint8 button, bool down)
    {
        testsupport::PushButton(WindowId(), button, down, PixelX(m_x), PixelY(m_y));
        Frame();
    }
    // Press and release over the cell, one frame each.
    void ClickAt(const Cell* cell, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(cell);
        Button(button, true);
        Button(button, false);
    }
    void Key(SDL_Scancode key, Uint16 mod = 0)
    {
        testsupport::PushKey(WindowId(), key, true, mod);
        Frame();
        testsupport::PushKey(WindowId(), key, false, mod);
        Frame();
    }

    Selector* m_selector { nullptr };
    float m_x { 0.0f };
    float m_y { 0.0f };
};
