#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"

#include <cstdint>

class GUIButton;

// "slider": a value between "min" and "max" on a track (the slider's own model) with a thumb
// button, the toddler, that the player drags; a press on the track beside the toddler moves the
// value by "page" on every frame it is held. Every change of the value raises "on_change" at
// once. A horizontal value grows to the right, a vertical one downwards.
//
// The toddler is a registry model authored at the track's start; each frame it is moved along
// the track by a plain translation.
class GUISlider : public GUIWindow
{
public:
    enum Orientation : std::int32_t { HORIZONTAL = 0, VERTICAL = 1 };

    GUISlider(const std::string& name, GUIWindow* parent);

    const char* GetTypeName() const override { return "slider"; }
    // Places the toddler for the value.
    bool Update() override;
    bool HandleInput() override;
    // Shows the state (0 outside, 1 inside, 2 disabled) as the frame of its own shader quad.
    bool Render() override;
    void SetEnable(const bool& enabled) override;

    virtual void SetToddlerSize(const Vector2& size);
    virtual void SetControlColor(const Color& color);
    void SetToddlerModel(const std::string& name);
    void SetToddlerShader(const std::string& name);
    // Clamped to the range, min winning over max; raises "on_change" when the value changed.
    void SetValue(const float& value);
    void SetMin(const float& min);
    void SetMax(const float& max);

    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    float GetValue() const { return m_value; }
    int GetState() const { return m_state; }
    bool IsDragging() const { return m_dragging; }
    GUIButton* GetToddler() const { return m_toddler; }

protected:
    // Sets the toddler's size without the scroll's sounds, as construction does.
    void ApplyToddlerSize(const Vector2& size);

private:
    void OnOrientation(const std::string& text);
    void GetOrientation(std::string& text);
    void OnMin(const std::string& text);
    void GetMinText(std::string& text);
    void OnMax(const std::string& text);
    void GetMaxText(std::string& text);
    void OnCur(const std::string& text);
    void GetCurText(std::string& text);
    void OnToddlerSize(const std::string& text);
    void OnToddlerModel(const std::string& name) { SetToddlerModel(name); }
    void OnToddlerShader(const std::string& name) { SetToddlerShader(name); }
    // The track's extent from the slider model's world box.
    Vector3 TrackSize() const;

    std::int32_t m_state { 0 };
    std::int32_t m_orientation { HORIZONTAL };
    float m_min { 0.0f };
    float m_max { 100.0f };
    float m_value { 0.0f };
    float m_page { 5.0f };
    Vector2 m_last_cursor;
    Vector2 m_toddler_size { 32.0f, 32.0f };
    bool m_dragging { false };
    // A child, deleted with the tree.
    GUIButton* m_toddler { nullptr };
};
