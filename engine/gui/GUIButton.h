#pragma once

#include "engine/gui/GUIWindow.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

// "button": follows the cursor and the left mouse button and shows its state (0 normal,
// 1 hover, 2 pressed, 3 disabled) as the first-stage frame of its model's shader, so a shader
// over a grid of frames shows one cell per state. A click is a press that starts on the button
// and is released over it; moving off in between cancels it. "on_click" fires at the release.
//
// The cursor counts as inside only where the pick ray meets the main model's box, which the
// render pass places: a button never drawn cannot be hit.
class GUIButton : public GUIWindow
{
public:
    GUIButton(const std::string& name, GUIWindow* parent);
    ~GUIButton() override;

    const char* GetTypeName() const override { return "button"; }
    // Drops a hover once the cursor has left.
    bool Update() override;
    bool HandleInput() override;
    bool Render() override;
    void SetEnable(const bool& enabled) override;
    // The frame shown: the state for a plain button.
    virtual int GetState() const;

    int GetButtonState() const { return m_state; }
    // The cursor was over the button at its last input call.
    bool IsOver() const { return m_over; }
    // A click completed in the last input call.
    bool IsClickCompleted() const { return m_click_completed; }

protected:
    // The frame of a radio button or check box: frames 0 to 2 and 6 unchecked, 3, 8 and 9
    // checked (checked-and-hover and checked-and-disabled share 8).
    static int CheckedFrame(int state, bool checked);

private:
    void OnSelectSound(const std::string& name) { m_select_sound.Load(name); }
    void OnClickSound(const std::string& name) { m_click_sound.Load(name); }
    bool CursorInside() const;

    int m_state { 0 };
    bool m_clicked { false };
    // Starts true, so a button made under the cursor stays silent until the cursor returns.
    bool m_over { true };
    bool m_click_completed { false };
    bool m_pressed { false };
    cResourcePtr<cSoundResource> m_select_sound;
    cResourcePtr<cSoundResource> m_click_sound;
};
