/*
 * Keeps a clamped value and ties it to a button that moves along a track. Input and property text
 * change the value through SetValue, the one place that clamps it and raises "on_change".
 * HandleInput turns cursor movement or a press on the track into a new value and never moves the
 * button itself; Update then derives the button's place from the value. The cursor, the track and
 * the button's box are compared in the same world units. Disabling sets state 2, which stops input
 * until the slider is enabled again.
 */
#include "engine/gui/GUISlider.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIMouseButton.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;

// Row `row` of the matrix scaled to `length`; a row too short to normalise keeps its length.
void ScaleRow(Matrix4& matrix, int row, float length)
{
    // Only the first three elements are rescaled; the fourth stays. A row (3, 4, 0) with length 10
    // becomes (6, 8, 0).
    Vector3 axis(matrix(row, 0), matrix(row, 1), matrix(row, 2));
    axis.Normalize();
    matrix(row, 0) = axis.x * length;
    matrix(row, 1) = axis.y * length;
    matrix(row, 2) = axis.z * length;
}

} // namespace

GUISlider::GUISlider(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    m_events["on_change"] = Handler();
    PropertyMap& properties = GetProperties();
    // The range and the value go through setters that clamp and may raise "on_change"; "page"
    // below is bound straight to its field, so a number written there is neither clamped nor
    // announced.
    properties.BindFunctions<std::string>(
        "orientation", MakeDelegate(this, &GUISlider::GetOrientation), MakeDelegate(this, &GUISlider::OnOrientation));
    properties.BindFunctions<std::string>(
        "min", MakeDelegate(this, &GUISlider::GetMinText), MakeDelegate(this, &GUISlider::OnMin));
    properties.BindFunctions<std::string>(
        "max", MakeDelegate(this, &GUISlider::GetMaxText), MakeDelegate(this, &GUISlider::OnMax));
    properties.BindFunctions<std::string>(
        "cur", MakeDelegate(this, &GUISlider::GetCurText), MakeDelegate(this, &GUISlider::OnCur));
    properties.BindValue<float>("page", &m_page);
    properties.BindFunctions<std::string>(
        "toddler_size", NoTextGetter(), MakeDelegate(this, &GUISlider::OnToddlerSize));
    properties.BindFunctions<std::string>(
        "toddler_model", NoTextGetter(), MakeDelegate(this, &GUISlider::OnToddlerModel));
    properties.BindFunctions<std::string>(
        "toddler_shader", NoTextGetter(), MakeDelegate(this, &GUISlider::OnToddlerShader));

    m_toddler = new GUIButton(name + "_toddler", this);
    Matrix4 scale;
    scale.MakeScaleTranslation(Vector3(), Vector3(32.0f, 32.0f, 1.0f));
    m_toddler->SetLocalMatrix(scale);
    m_toddler->SetProperty("select_sound", GUISoundName(GUI_SOUND_SLIDER_TODDLER_SELECT));
    m_toddler->SetProperty("click_sound", GUISoundName(GUI_SOUND_SLIDER_TODDLER_CLICK));
    ApplyToddlerSize(m_toddler_size);
}

void GUISlider::OnOrientation(const std::string& text)
{
    // Any other text, empty or misspelt, means vertical.
    m_orientation = text == "GUI_ORIENTATION_HORIZONTAL" ? HORIZONTAL : VERTICAL;
}

void GUISlider::GetOrientation(std::string& text)
{
    text = m_orientation == HORIZONTAL ? "GUI_ORIENTATION_HORIZONTAL" : "GUI_ORIENTATION_VERTICAL";
}

void GUISlider::OnMin(const std::string& text)
{
    SetMin(static_cast<float>(StringToDouble(text)));
}

void GUISlider::GetMinText(std::string& text)
{
    FloatToString(m_min, text);
}

void GUISlider::OnMax(const std::string& text)
{
    SetMax(static_cast<float>(StringToDouble(text)));
}

void GUISlider::GetMaxText(std::string& text)
{
    FloatToString(m_max, text);
}

void GUISlider::OnCur(const std::string& text)
{
    // Clamped against the range as it stands now, so "min" and "max" have to be set first. With
    // the default maximum of 100, a "cur" of 150 becomes 100, and raising "max" to 200 afterwards
    // does not bring 150 back.
    SetValue(static_cast<float>(StringToDouble(text)));
}

void GUISlider::GetCurText(std::string& text)
{
    FloatToString(m_value, text);
}

void GUISlider::OnToddlerSize(const std::string& text)
{
    float size[2] = { 0.0f, 0.0f };
    StringToFloats(text, size, 2);
    // A virtual call, so a derived slider's override also runs when the size comes from a
    // property.
    SetToddlerSize(Vector2(size[0], size[1]));
}

void GUISlider::SetToddlerSize(const Vector2& size)
{
    ApplyToddlerSize(size);
}

void GUISlider::ApplyToddlerSize(const Vector2& size)
{
    m_toddler_size = size;
    Matrix4 matrix = GetLocalMatrix();
    ScaleRow(matrix, 0, size.x);
    ScaleRow(matrix, 1, size.y);
    m_toddler->SetLocalMatrix(matrix);
}

void GUISlider::SetToddlerModel(const std::string& name)
{
    m_toddler->SetProperty("model", name);
}

void GUISlider::SetToddlerShader(const std::string& name)
{
    m_toddler->SetProperty("shader", name);
}

void GUISlider::SetControlColor(const Color& color)
{
    SetColor(color, true);
    m_toddler->SetColor(color, true);
}

void GUISlider::SetMin(const float& min)
{
    m_min = min;
    // Pulls the value into the new range: raising the minimum to 10 with the value at 0 moves it
    // to 10 and raises "on_change". A value still inside the range stays and raises nothing.
    SetValue(m_value);
}

void GUISlider::SetMax(const float& max)
{
    m_max = max;
    SetValue(m_value);
}

void GUISlider::SetValue(const float& value)
{
    float v = value;
    // With a minimum of 10 and a maximum of 5, a value of 7 becomes 10: the first test takes it
    // and the maximum is not looked at.
    if (v < m_min)
        v = m_min;
    else if (v > m_max)
        v = m_max;
    // Compared after clamping, so holding a press at the end of the track raises no event on each
    // frame.
    if (v == m_value)
        return;
    // Stored before the event, so a handler that reads the value gets the new one.
    m_value = v;
    FireEvent("on_change");
}

Vector3 GUISlider::TrackSize() const
{
    const RenderObject* track = GetVisual().GetModel();
    return track != nullptr ? track->m_box.GetWorldMax() - track->m_box.GetWorldMin() : Vector3();
}

bool GUISlider::Update()
{
    if (!GUIWindow::Update())
        return false;
    if (m_toddler->GetVisual().GetModel() == nullptr || GetVisual().GetModel() == nullptr)
        return true;
    // An empty range puts the toddler at the start.
    const float range = m_max - m_min;
    // The share of the range below the value, 0 to 1. The test also keeps equal limits from
    // dividing by zero.
    const float t = range > 0.0f ? (m_value - m_min) / range : 0.0f;
    const Vector3 track = TrackSize();
    // The toddler's own size is taken off the track so that it stops flush with the far end. On a
    // track 232 wide with a toddler of 32, value 25 of 0 to 100 gives 200 * 0.25 = 50, and value
    // 100 gives 200.
    const Vector3 p((track.x - m_toddler_size.x) * t, (track.y - m_toddler_size.y) * t, track.z * t);
    Matrix4 place;
    place.MakeTranslation(m_orientation == HORIZONTAL ? Vector3(p.x, 0.0f, p.z) : Vector3(0.0f, -p.y, p.z));
    m_toddler->SetWorldMatrix(place);
    return true;
}

bool GUISlider::HandleInput()
{
    if (m_state == 2)
        return false;
    // Called before the toddler's hover is read below.
    GUIWindow::HandleInput();
    const Vector2 cursor = GUISystem::Instance()->GetCursorPosition();
    const bool inside = GetVisual().ContainsPoint(cursor);
    m_state = inside ? 1 : 0;
    const bool down = guimouse::IsLeftDown();
    // A running drag is handled before the hit test matters, so it goes on when the cursor leaves
    // the track and ends only once the button is up.
    if (m_dragging) {
        if (!down) {
            m_dragging = false;
        } else {
            const Vector3 track = TrackSize();
            const float range = m_max - m_min;
            // A track without extent on the dragged axis gives no ratio: the value stays.
            if (m_orientation == HORIZONTAL) {
                // Cursor distance becomes value by the range per unit of track: 10 units on a
                // track of 200 with a range of 100 add 5.
                if (cursor.x != m_last_cursor.x && track.x > 0.0f)
                    SetValue(m_value + (cursor.x - m_last_cursor.x) * range / track.x);
            } else if (cursor.y != m_last_cursor.y && track.y > 0.0f) {
                // Reversed because y grows upwards while the value grows downwards: moving from
                // 300 to 290 on a track of 200 with a range of 100 adds 5.
                SetValue(m_value + (m_last_cursor.y - cursor.y) * range / track.y);
            }
            // Taken even when the value was clamped, so movement past an end is not saved up and
            // turning back moves the value at once.
            m_last_cursor = cursor;
        }
    } else if (inside && down) {
        // Only the button's current state is tested, so a press begun elsewhere counts once the
        // cursor enters the track. A held press that pages the toddler under the cursor turns into
        // a drag here.
        if (m_toddler->IsOver()) {
            m_dragging = true;
            m_last_cursor = cursor;
        } else if (const RenderObject* toddler = m_toddler->GetVisual().GetModel()) {
            const Vector3& low = toddler->m_box.GetWorldMin();
            // Toward the click: the vertical value grows downwards, so below the toddler is up.
            const bool raise = m_orientation == HORIZONTAL ? low.x < cursor.x && low.y < cursor.y : cursor.y < low.y;
            SetValue(raise ? m_value + m_page : m_value - m_page);
        }
    }
    return inside || m_dragging;
}

bool GUISlider::Render()
{
    if (ShaderInstance* shader = GetVisual().GetShaderInstance()) {
        shader->SetPosition(0, static_cast<float>(m_state >= 0 && m_state <= 2 ? m_state : 0));
        shader->Advance(0.0f);
    }
    return GUIWindow::Render();
}

void GUISlider::SetEnable(const bool& enabled)
{
    // Compared with the window's flag: "enable" is write-only and reads back no state.
    if (enabled == IsEnabled())
        return;
    GUIWindow::SetEnable(enabled);
    // Enabled starts as outside; the next HandleInput finds out whether the cursor is inside.
    m_state = enabled ? 0 : 2;
    m_toddler->SetEnable(enabled);
}
