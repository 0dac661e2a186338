/*
 * Extends the slider with two buttons that move its value one unit at a time. The constructor
 * creates both as children and routes the model, shader and matrix properties written on the
 * scroll to them. HandleInput lets the slider deal with the cursor first, then polls the buttons
 * and steps through SetValue, so the range clamp and "on_change" apply to a step as they do to a
 * drag. Enabling and colour are passed on to both buttons to keep them in line with the slider.
 */
#include "engine/gui/GUIScroll.h"

#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUISoundManager.h"

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;

constexpr float kRepeatSeconds = 0.2f;

GUIButton* MakeStepButton(const std::string& name, GUIWindow* parent)
{
    auto* button = new GUIButton(name, parent);
    button->SetProperty("select_sound", GUISoundName(GUI_SOUND_SCROLL_NAVIGATION_SELECT));
    button->SetProperty("click_sound", GUISoundName(GUI_SOUND_SCROLL_NAVIGATION_CLICK));
    return button;
}

} // namespace

// The slider's constructor has already given the toddler the slider's sounds; the scroll's own
// replace them only once SetToddlerSize is called.
GUIScroll::GUIScroll(const std::string& name, GUIWindow* parent)
    : GUISlider(name, parent)
    , m_inc(MakeStepButton(name + "_inc", this))
    , m_dec(MakeStepButton(name + "_dec", this))
{
    PropertyMap& properties = GetProperties();
    properties.BindFunctions<std::string>("inc_model", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnIncModel));
    properties.BindFunctions<std::string>("inc_shader", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnIncShader));
    properties.BindFunctions<std::string>("inc_matrix", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnIncMatrix));
    properties.BindFunctions<std::string>("dec_model", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnDecModel));
    properties.BindFunctions<std::string>("dec_shader", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnDecShader));
    properties.BindFunctions<std::string>("dec_matrix", NoTextGetter(), MakeDelegate(this, &GUIScroll::OnDecMatrix));
}

void GUIScroll::OnIncModel(const std::string& name)
{
    m_inc->SetProperty("model", name);
}

void GUIScroll::OnIncShader(const std::string& name)
{
    m_inc->SetProperty("shader", name);
}

void GUIScroll::OnIncMatrix(const std::string& text)
{
    m_inc->SetProperty("matrix", text);
}

void GUIScroll::OnDecModel(const std::string& name)
{
    m_dec->SetProperty("model", name);
}

void GUIScroll::OnDecShader(const std::string& name)
{
    m_dec->SetProperty("shader", name);
}

void GUIScroll::OnDecMatrix(const std::string& text)
{
    m_dec->SetProperty("matrix", text);
}

bool GUIScroll::Update()
{
    if (!GUISlider::Update())
        return false;
    m_inc->Update();
    m_dec->Update();
    return true;
}

bool GUIScroll::HandleInput()
{
    const bool handled = GUISlider::HandleInput();
    // Counts down on every call, even while the slider is disabled. At 0.06 s a frame, a step sets
    // 0.2 and the fourth call after it, at -0.04, may step again.
    m_repeat_timer -= cTimerManager::Instance()->GetDt();
    if (m_repeat_timer < 0.0f) {
        if (m_inc->IsClickCompleted() && m_inc->IsOver()) {
            // SetValue clamps the step: at 0.5 with a minimum of 0 this asks for -0.5 and ends at
            // 0. The timer restarts even if the value could not move.
            SetValue(GetValue() - 1.0f);
            m_repeat_timer = kRepeatSeconds;
        } else if (m_dec->IsClickCompleted()) {
            SetValue(GetValue() + 1.0f);
            m_repeat_timer = kRepeatSeconds;
        }
    }
    // A completed click counts as handled even when the timer held back its step.
    return handled || m_inc->IsClickCompleted() || m_dec->IsClickCompleted();
}

void GUIScroll::SetEnable(const bool& enabled)
{
    if (enabled == IsEnabled())
        return;
    GUISlider::SetEnable(enabled);
    m_inc->SetEnable(enabled);
    m_dec->SetEnable(enabled);
}

void GUIScroll::SetToddlerSize(const Vector2& size)
{
    ApplyToddlerSize(size);
    GetToddler()->SetProperty("select_sound", GUISoundName(GUI_SOUND_SCROLL_TODDLER_SELECT));
    GetToddler()->SetProperty("click_sound", GUISoundName(GUI_SOUND_SCROLL_TODDLER_CLICK));
}

void GUIScroll::SetControlColor(const Color& color)
{
    GUISlider::SetControlColor(color);
    m_inc->SetColor(color, true);
    m_dec->SetColor(color, true);
}
