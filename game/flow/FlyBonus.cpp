/*
 * Runs a score caption through a chain of timed states, with one countdown shared by them all. Add
 * widens the area and raises the sum, and DistanceTo lets a caller judge whether a new score is
 * near enough to merge. The text is placed once, at the centre of the area when the wait ends;
 * later additions change the number but not the place.
 */
#include "game/flow/FlyBonus.h"

#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUIWindowManager.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFadeTime = 0.4f;
constexpr float kRiseTime = 0.8f;
constexpr float kRiseSpeed = 40.0f;

Matrix4 Translation(const Vector3& t)
{
    Matrix4 m;
    m.MakeTranslation(t);
    return m;
}

} // namespace

FlyBonus::FlyBonus(GUIWindow* parent, const Vector3& position, int value)
    : m_value(value)
    , m_text_position(position)
    , m_countdown(GameLogicConfig::Instance()->m_lightning_time)
    , m_caption(new GUIStatic("press key", parent))
{
    m_caption->SetProperty("font_id", "22");
    m_caption->SetVisible(true);
    m_caption->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    m_area.AddPoint(position);
    m_area.SetTransform(Matrix4::Identity);
}

FlyBonus::~FlyBonus()
{
    // The window tree may already be gone at exit, and with it the caption.
    if (GUIWindowManager::Exists())
        delete m_caption;
}

// The sphere's radius is half the diagonal of the box. A box of 30 by 40 by 0 gives 25, so a point
// 60 from the centre is 35 away. With a single point the radius is 0 and this is the plain
// distance.
float FlyBonus::DistanceTo(const Vector3& point) const
{
    const Vector3& c = m_area.GetCenter();
    const Vector3& s = m_area.GetSize();
    const float r = 0.5f * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    const float dx = point.x - c.x;
    const float dy = point.y - c.y;
    const float dz = point.z - c.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return d > r ? d - r : 0.0f;
}

void FlyBonus::Add(const Vector3& point, int points)
{
    m_value += points;
    m_area.AddPoint(point);
    m_area.SetTransform(Matrix4::Identity);
    // A waiting bonus shows no text yet; Update writes the whole sum when the wait ends.
    if (m_state != WAITING)
        ShowValue();
}

void FlyBonus::ShowValue()
{
    m_caption->SetText(ToWide("+") + ToWString(m_value));
}

bool FlyBonus::Update(float dt)
{
    m_countdown -= dt;
    switch (m_state) {
    case WAITING:
        if (m_countdown < 0.0f) {
            // The countdown starts afresh in each state, so even a very long frame moves the bonus
            // on by one state at most.
            m_countdown = kFadeTime;
            m_state = FADING_IN;
            ShowValue();
            // The text must be set and updated before it is measured. Extents of 40 by 20 around a
            // centre of (100, 50) put the text at (80, 60).
            m_caption->Update();
            const Vector3& size = m_caption->GetTextExtents();
            const Vector3& centre = m_area.GetCenter();
            m_text_position = Vector3(centre.x - size.x / 2.0f, centre.y + size.y / 2.0f, centre.z);
            m_caption->SetWorldMatrix(Translation(m_text_position));
        }
        break;
    case FADING_IN:
        // A countdown of 0.3 gives an alpha of 0.25; the clamp holds it at 1 when the last frame
        // overshoots.
        m_caption->SetColor(
            Color(1.0f, 1.0f, 1.0f, std::clamp((kFadeTime - m_countdown) / kFadeTime, 0.0f, 1.0f)), true);
        if (m_countdown < 0.0f) {
            m_countdown = kRiseTime;
            m_state = RISING;
        }
        break;
    case RISING: {
        Matrix4 m = m_caption->GetWorldMatrix();
        // Over the whole state this adds up to about 32 units, 40 a second for 0.8 seconds.
        m.Translate(Vector3(0.0f, kRiseSpeed * dt, 0.0f));
        m_caption->SetWorldMatrix(m);
        if (m_countdown < 0.0f) {
            m_countdown = kFadeTime;
            m_state = FADING_OUT;
        }
        break;
    }
    case FADING_OUT:
        m_caption->SetColor(Color(1.0f, 1.0f, 1.0f, std::clamp(m_countdown / kFadeTime, 0.0f, 1.0f)), true);
        if (m_countdown < 0.0f)
            m_state = FINISHED;
        break;
    default:
        break;
    }
    return m_state == FINISHED;
}
