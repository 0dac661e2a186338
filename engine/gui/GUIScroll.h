#pragma once

#include "engine/gui/GUISlider.h"

// "scroll": a slider with two step buttons, "<name>_inc" lowering the value by 1 and
// "<name>_dec" raising it (on a vertical bar, whose value grows downwards, inc moves up).
// A step is taken at a completed click, at most one per 0.2 s.
class GUIScroll final : public GUISlider
{
public:
    GUIScroll(const std::string& name, GUIWindow* parent);

    const char* GetTypeName() const override { return "scroll"; }
    // The step buttons' animations advance a second time.
    bool Update() override;
    bool HandleInput() override;
    void SetEnable(const bool& enabled) override;
    // Also gives the toddler the scroll toddler's sounds.
    void SetToddlerSize(const Vector2& size) override;
    void SetControlColor(const Color& color) override;

    GUIButton* GetIncButton() const { return m_inc; }
    GUIButton* GetDecButton() const { return m_dec; }

private:
    void OnIncModel(const std::string& name);
    void OnIncShader(const std::string& name);
    void OnIncMatrix(const std::string& text);
    void OnDecModel(const std::string& name);
    void OnDecShader(const std::string& name);
    void OnDecMatrix(const std::string& text);

    // Children, deleted with the tree.
    GUIButton* m_inc { nullptr };
    GUIButton* m_dec { nullptr };
    // Seconds until the next step may be taken; runs on below 0 while no step is taken.
    float m_repeat_timer { 0.0f };
};
