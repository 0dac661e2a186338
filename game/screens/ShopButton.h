#pragma once

#include "engine/gui/GUIButton.h"

#include <string>

// "button_shop": a button of the shop layout. "selector" names a sibling that lights up while
// the button is hovered or pressed and fades out afterwards; "button_hit" names a sibling (or
// the button itself) that stands in for the hit test, the update and the input; "wait" makes
// the button ignore input. The names are looked up when the property is set, so a sibling
// loaded after the button is found only when the property is set again.
class ShopButton : public GUIButton
{
public:
    // Alpha the selector loses a second once the button is left (full to none in 0.28 s).
    static constexpr float kSelectorFadeRate = 3.0f * 1.2f;

    ShopButton(const std::string& name, GUIWindow* parent);
    ~ShopButton() override;

    const char* GetTypeName() const override { return "button_shop"; }
    bool Update() override;
    bool HandleInput() override;
    bool Render() override;
    bool HitTest(const float ray[6]) override;
    // The model always shows its normal frame: the selector gives the hover feedback.
    int GetState() const override { return 0; }

    GUIWindow* GetSelector() const { return m_selector; }
    GUIWindow* GetHitWindow() const { return m_hit_window; }
    bool IsWaiting() const { return m_wait; }

private:
    GUIWindow* FindSibling(const std::string& name) const;
    void OnSelector(const std::string& name) { m_selector = FindSibling(name); }
    void OnButtonHit(const std::string& name) { m_hit_window = FindSibling(name); }
    // The hit window when it is another window.
    GUIWindow* StandIn() const { return m_hit_window != this ? m_hit_window : nullptr; }
    void FadeSelector();

    GUIWindow* m_selector { nullptr };
    GUIWindow* m_hit_window { nullptr };
    bool m_wait { false };
};

// The factory's creator of "button_shop".
GUIWindow* CreateShopButtonWindow(const std::string& name, GUIWindow* parent);
