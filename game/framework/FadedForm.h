#pragma once

#include "engine/core/Color.h"

#include <algorithm>
#include <string>

class GUIWindow;

namespace GameFramework {

// A 0.5 s alpha fade-in while appearing and fade-out while disappearing over a form class.
// Without an "appear" animation the form plays "working" together with the fade-in and does
// not restart it when it starts working. With kKeepFadeAlpha the colour is left at the fade's
// last value when working starts; otherwise it becomes opaque.
template <class Base, bool kKeepFadeAlpha>
class FadedForm : public Base
{
public:
    static constexpr float kFadeSeconds = 0.5f;

    FadedForm(const std::string& name, GUIWindow* parent)
        : Base(name, parent)
    {}

    bool AppearStep(float dt) override
    {
        m_fade_timer -= dt;
        if (m_fade_timer < 0.0f)
            return Base::AppearStep(dt);
        SetAlpha((kFadeSeconds - m_fade_timer) * 2.0f);
        return false;
    }

    bool DisappearStep(float dt) override
    {
        m_fade_timer -= dt;
        if (m_fade_timer < 0.0f)
            return Base::DisappearStep(dt);
        SetAlpha(m_fade_timer * 2.0f);
        return false;
    }

    void SetState(int state) override
    {
        this->m_skip_working_animation = state == Base::WORKING && m_working_started;
        Base::SetState(state);
        switch (state) {
        case Base::APPEARING:
            m_fade_timer = kFadeSeconds;
            if (!this->m_phase_animation) {
                m_working_started = true;
                this->PlayAnimation("working");
            }
            SetAlpha(0.0f);
            this->Update();
            break;
        case Base::DISAPPEARING:
            SetAlpha(1.0f);
            m_fade_timer = kFadeSeconds;
            m_working_started = false;
            this->Update();
            break;
        case Base::WORKING:
            if (kKeepFadeAlpha)
                m_working_started = false;
            else
                SetAlpha(1.0f);
            break;
        default:
            m_working_started = false;
            break;
        }
    }

protected:
    bool m_working_started { false };
    float m_fade_timer { 0.0f };

private:
    void SetAlpha(float alpha) { this->SetColor(Color { 1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f) }, true); }
};

} // namespace GameFramework
