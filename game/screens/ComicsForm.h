#pragma once

#include "game/framework/GameForm.h"

#include <string>

class GUIStatic;

// A full-screen picture sequence (a story comic or the credits): the layout's "working"
// animation runs the pictures; once it ends, the "press key" caption fades in and the player's
// input closes the form, at once or after a 1 s fade-out. With click skips, a click while the
// pictures run jumps to the next block of 20 frames. The form ends hidden, in state 1.
class ComicsForm final : public GameFramework::GameForm
{
public:
    static constexpr float kFrameBlock = 20.0f;

    // Without a parent the form joins "user".
    ComicsForm(const std::string& layout, bool endWithoutFade, GUIWindow* parent, bool clickSkips);
    ~ComicsForm() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    void Show() override;
    void Hide() override;

    bool IsCaptionShown() const { return m_caption_shown; }
    GUIStatic* GetCaption() const { return m_caption; }
    bool EndsWithoutFade() const { return m_end_without_fade; }
    bool ClickSkips() const { return m_click_skips; }

private:
    void ReleaseCapture();

    bool m_continue { false };
    bool m_caption_shown { false };
    bool m_end_without_fade { false };
    bool m_click_skips { false };
    float m_fade_alpha { 1.0f };
    GUIStatic* m_caption { nullptr };
    GUIWindow* m_previous_capture { nullptr };
};
