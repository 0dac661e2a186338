/*
 * Runs a button as a small state machine driven by input calls. HandleInput compares the cursor
 * and the left mouse button with what it remembers from the call before, sets the state, plays the
 * sounds and fires the click event. Render passes the frame from the virtual GetState to the
 * shader, so derived buttons can show other frames for the same state. Update and SetEnable also
 * drop a hover that the cursor has left.
 */
#include "engine/gui/GUIButton.h"

#include "engine/gui/GUIMouseButton.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;

void PlayOnce(const cResourcePtr<cSoundResource>& sound)
{
    if (sound)
        cSoundManager::Instance()->Play(sound, SoundLoop::Once);
}

} // namespace

GUIButton::GUIButton(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    m_events["on_click"] = Handler();
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>(
        "select_sound", NoTextGetter(), MakeDelegate(this, &GUIButton::OnSelectSound));
    properties.BindFunctions<std::string>("click_sound", NoTextGetter(), MakeDelegate(this, &GUIButton::OnClickSound));
    m_click_sound.Load("audio\\game\\button03");
}

GUIButton::~GUIButton()
{
    m_select_sound.Reset();
    m_click_sound.Reset();
}

int GUIButton::GetState() const
{
    return m_state >= 1 && m_state <= 3 ? m_state : 0;
}

// The state indexes the tables unchecked, so it must be 0 to 3, which GUIButton::GetState ensures.
// A hovered button (1) gives 1 unchecked and 8 checked; a disabled one (3) gives 6 or 8.
int GUIButton::CheckedFrame(int state, bool checked)
{
    static constexpr int kUnchecked[4] = { 0, 1, 2, 6 };
    static constexpr int kChecked[4] = { 3, 8, 9, 8 };
    return checked ? kChecked[state] : kUnchecked[state];
}

bool GUIButton::CursorInside() const
{
    return GUISystem::Exists() && GetVisual().ContainsPoint(GUISystem::Instance()->GetCursorPosition());
}

void GUIButton::SetEnable(const bool& enabled)
{
    GUIWindow::SetEnable(enabled);
    if (!enabled) {
        m_state = 3;
        return;
    }
    // Only a hover survives enabling; pressed and disabled both return to normal.
    m_state = m_state == 1 ? 1 : 0;
    if (m_state == 1 && !CursorInside()) {
        m_over = false;
        m_state = 0;
    }
}

bool GUIButton::Update()
{
    if (m_state == 1 && !CursorInside()) {
        m_over = false;
        m_state = 0;
    }
    return GUIWindow::Update();
}

bool GUIButton::Render()
{
    if (RenderObject* model = GetVisual().GetModel()) {
        ShaderInstance& shader = model->GetShaderInstance();
        shader.SetPosition(0, static_cast<float>(GetState()));
        // Shows the new frame in this drawing rather than after the next frame step.
        shader.Advance(0.0f);
    }
    return GUIWindow::Render();
}

bool GUIButton::HandleInput()
{
    // Cleared before any return, because GUICheckBox reads it after every call and would otherwise
    // take an old click for a new one.
    m_click_completed = false;
    if (GUIWindow::HandleInput())
        return true;
    if (m_state == 3)
        return false;
    const bool inside = CursorInside();
    m_clicked = false;
    bool result = false;
    const RenderObject* model = GetVisual().GetModel();
    if (inside && model != nullptr && model->m_box.IntersectsSegment(GUISystem::Instance()->GetPickRay())) {
        const bool down = guimouse::IsLeftDown();
        if (down && !guimouse::WasLeftDown()) {
            m_state = 2;
            PlayOnce(m_click_sound);
            m_pressed = true;
            result = true;
        } else if (m_pressed && !down) {
            m_state = 1;
            m_clicked = true;
            m_click_completed = true;
            m_pressed = false;
            FireEvent("on_click");
        } else {
            // A button held down since before the cursor arrived shows as pressed, but m_pressed
            // stays false, so letting go here is no click.
            m_state = down ? 2 : 1;
        }
    } else {
        m_state = 0;
        m_pressed = false;
    }
    // Plays on entry only: m_over still holds the previous call's answer until the next line.
    if (!m_clicked && inside && !m_over)
        PlayOnce(m_select_sound);
    m_over = inside;
    return result;
}
