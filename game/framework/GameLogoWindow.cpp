/*
 * Plays the logo as the form's working phase and lets clicks jump ahead in it. WorkingStep reads
 * the position from the model of "white_background" and, on a click, moves the models of all
 * direct children to the same relative frame. The pointer is hidden in the constructor and
 * restored near the end or by Hide.
 */
#include "game/framework/GameLogoWindow.h"

#include "engine/core/InputManager.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"

#include <cmath>

namespace GameFramework {

namespace {

constexpr std::int32_t kLeftButton = 0x200;
// The last frames, in which the pointer comes back.
constexpr float kCursorFrames = 10.0f;

void SetCursor(const char* name)
{
    if (GUISystem::Exists() && GUISystem::Instance()->GetCursor() != nullptr)
        GUISystem::Instance()->GetCursor()->SetCursor(name);
}

} // namespace

GameLogoWindow::GameLogoWindow(const std::string& name, const std::string& layout)
    : GameMenuBase(name, nullptr)
{
    SetLayout(layout);
    m_white_background = FindChild("white_background");
    SetCursor("empty");
}

GameLogoWindow::~GameLogoWindow() = default;

float GameLogoWindow::SkipTarget(float p)
{
    // Frame 45 lies in the block from 40: being below 50, it jumps to 75. Frame 55 goes to 70, and
    // frame 75 stays, as the last ten frames of a block run on.
    const float block = kBlockFrames * std::floor(p / kBlockFrames);
    if (p < block + 10.0f)
        return p + 30.0f;
    if (p < block + 30.0f)
        return block + 30.0f;
    return p;
}

bool GameLogoWindow::WorkingStep(float)
{
    RenderObject* model = m_white_background != nullptr ? m_white_background->GetVisual().GetModel() : nullptr;
    if (m_white_background == nullptr) {
        SetCursor("cursor");
        Hide();
        return true;
    }
    float p = model != nullptr ? model->m_animation.m_position : 0.0f;
    const float n = model != nullptr ? static_cast<float>(model->m_animation.m_frame_count) : 0.0f;
    const InputManager* input = InputManager::Exists() ? InputManager::Instance() : nullptr;
    if (input != nullptr && input->IsKeyPressed(kLeftButton)) {
        p = SkipTarget(p);
        for (GUIWindow* child : GetChildren()) {
            RenderObject* childModel = child->GetVisual().GetModel();
            // p is relative, so each model's own first frame is added.
            if (childModel != nullptr)
                childModel->m_animation.SetFrame(p + static_cast<float>(childModel->m_animation.m_current_first));
        }
    }
    if (p + kCursorFrames > n)
        SetCursor("cursor");
    // Calls Hide rather than returning true, since SetState alone would not give the input capture
    // back.
    if (!m_phase_animation || !IsAnyAnimationPlaying())
        Hide();
    return false;
}

void GameLogoWindow::Hide()
{
    GameMenuBase::Hide();
    SetCursor("cursor");
}

} // namespace GameFramework
