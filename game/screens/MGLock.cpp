/*
 * Runs a puzzle of sliding bars, each moved by setting the position of its model's animation
 * rather than by a matrix. Show puts the bars at their starting steps, HandleInput picks one up
 * and passes cursor movement to Drag, and releasing it calls Snap to settle on a whole step.
 * WorkingStep watches the first bar and declares the puzzle solved when it stands at its end.
 * After each change of position Refresh must run before the box is read, or centres and collisions
 * come from the old place.
 */
#include "game/screens/MGLock.h"

#include "engine/core/StringUtils.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"

#include <cmath>

namespace {

// A smaller change of position counts as none: it is neither stored nor heard.
constexpr float kMinMove = 0.0001f;

RenderObject* ModelOf(const GUIWindow* bar)
{
    return bar->GetVisual().GetModel();
}

// The frame and the box where the position now stands, without moving the animation.
void Refresh(GUIWindow* bar)
{
    if (RenderObject* model = ModelOf(bar))
        model->Update(AnimationStep::None);
}

} // namespace

MGLock::MGLock()
    : MGCommon("minigame_3", nullptr)
{
    Build("minigames\\minigame_3\\minigame_3", 22);
    CollectNumberedChildren("board", m_bars, 0);
    m_move_sound.Load("audio\\game\\minigame_3_move");
}

MGLock::~MGLock() = default;

float MGLock::PositionOf(const GUIWindow* bar)
{
    const RenderObject* model = ModelOf(bar);
    return model != nullptr ? model->m_animation.m_position : 0.0f;
}

void MGLock::SetPosition(GUIWindow* bar, float position)
{
    if (RenderObject* model = ModelOf(bar))
        model->m_animation.m_position = position;
}

float MGLock::EndOf(const GUIWindow* bar)
{
    const RenderObject* model = ModelOf(bar);
    return model != nullptr ? model->m_animation.m_speed * model->m_animation.m_duration : 0.0f;
}

void MGLock::Show()
{
    SetProperty("to_main_menu", "false");
    for (GUIWindow* bar : m_bars) {
        RenderObject* model = ModelOf(bar);
        if (model == nullptr)
            continue;
        model->m_animation.SetAnimation("main");
        const float duration = model->m_animation.m_duration;
        const float pos = static_cast<float>(StringToInt(bar->GetProperty("pos")));
        // The property is divided by the duration to get a position: "pos" 6 with a duration of 3
        // starts at 2. A zero duration starts at 0.
        model->m_animation.m_position = duration != 0.0f ? pos / duration : 0.0f;
        Refresh(bar);
    }
    m_dragged = nullptr;
    m_solved = false;
    MGCommon::Show();
}

bool MGLock::Collides(const GUIWindow* bar) const
{
    const RenderObject* model = ModelOf(bar);
    if (model == nullptr)
        return false;
    for (const GUIWindow* other : m_bars) {
        const RenderObject* otherModel = ModelOf(other);
        if (other != bar && otherModel != nullptr && model->m_box.Intersects(otherModel->m_box))
            return true;
    }
    return false;
}

bool MGLock::HandleInput()
{
    // The form handles its input first, which may change its state or visibility, so both are
    // tested afterwards. The result is the form's alone; dragging a bar does not count as handled.
    const bool handled = GameFadedMenu::HandleInput();
    if (m_solved || GetState() != WORKING || !IsVisible())
        return handled;
    if (LeftWentDown()) {
        m_last_cursor = CursorPoint();
        m_direction = true;
        m_moved = false;
        m_dragged = nullptr;
        const Vector2 cursor(m_last_cursor.x, m_last_cursor.y);
        // Where bars overlap under the cursor, the first in the list is taken.
        for (GUIWindow* bar : m_bars) {
            if (bar->GetVisual().ContainsPoint(cursor)) {
                m_dragged = bar;
                break;
            }
        }
    } else if (LeftWentUp()) {
        if (m_moved && m_dragged != nullptr)
            Snap();
        m_dragged = nullptr;
    } else if (m_dragged != nullptr) {
        Drag();
    }
    return handled;
}

void MGLock::Drag()
{
    GUIWindow* bar = m_dragged;
    const float old = PositionOf(bar);
    const Vector3 cursor = CursorPoint();
    const Vector3 d = cursor - m_last_cursor;
    m_last_cursor = cursor;

    // Samples the track at positions 0 and 1 to learn how far, and which way, one step moves the
    // bar on screen. The old position is put back before the real move is worked out.
    SetPosition(bar, 0.0f);
    Refresh(bar);
    const Vector3 p0 = BoxCentre(bar);
    SetPosition(bar, 1.0f);
    Refresh(bar);
    const Vector3 p1 = BoxCentre(bar);
    SetPosition(bar, old);

    const bool vertical = bar->GetProperty("vert") == "1";
    const float along = vertical ? p1.y - p0.y : p1.x - p0.x;
    const float moved = vertical ? d.y : d.x;
    // Remembered for Snap as the side to try when the nearest step is blocked. A frame without
    // movement along the axis keeps the last value.
    if (moved != 0.0f)
        m_direction = vertical ? moved > 0.0f : moved < 0.0f;
    // A track that does not run along the drag axis would give an endless step.
    const float step = along != 0.0f ? -moved / along : 0.0f;
    // Amounts to old + moved / along: if one step spans 50 units and the cursor moves 10, the
    // position grows by 0.2. The position cannot go below 0, and a step that is not finite leaves
    // the bar where it was.
    const float next = std::isfinite(step) ? std::max(old - step, 0.0f) : old;
    if (std::fabs(old - next) > kMinMove) {
        SetPosition(bar, next);
        if (cSoundManager::Exists() && !cSoundManager::Instance()->IsPlaying(m_move_sound))
            PlaySound(m_move_sound);
    }
    Refresh(bar);
    if (Collides(bar)) {
        // The whole movement of this frame is undone, not shortened to the point of contact, and
        // the second Refresh brings the box back as well.
        SetPosition(bar, old);
        Refresh(bar);
        m_direction = !m_direction;
    } else {
        m_moved = true;
    }
}

void MGLock::Snap()
{
    GUIWindow* bar = m_dragged;
    const float x = PositionOf(bar);
    const float whole = std::floor(x);
    // Rounds to the nearest step, halves upwards: 2.4 goes to 2 and 2.5 to 3. If another bar is in
    // the way there, m_direction chooses between the same two steps.
    SetPosition(bar, x < whole + 0.5f ? whole : whole + 1.0f);
    Refresh(bar);
    if (Collides(bar)) {
        SetPosition(bar, m_direction ? whole + 1.0f : whole);
        Refresh(bar);
    }
}

bool MGLock::WorkingStep(float dt)
{
    if (!m_solved) {
        // Exact: a snap lands on whole steps, and the end is the whole number of steps.
        const float end = m_bars.empty() ? 0.0f : EndOf(m_bars.front());
        // An end of 0 is what a missing bar or model yields, so it must not count as solved.
        if (end > 0.0f && PositionOf(m_bars.front()) == end)
            OnSolved();
    } else if (!IsPopupShown()) {
        Finish();
    }
    return GameFadedMenu::WorkingStep(dt);
}

void MGLock::OnSolved()
{
    MGCommon::OnSolved();
    // Stops further dragging and makes WorkingStep wait for the pop-up, which is already shown by
    // then.
    m_solved = true;
}
