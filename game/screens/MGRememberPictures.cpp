/*
 * Runs the memory game as a chain of phases: WorkingStep moves from waiting through opening,
 * showing and closing the covers to play, and HandleInput sends play back to waiting after a full
 * set of right clicks or one wrong click. Deal starts a round by moving numbers from m_pool to
 * m_drawn, or ends the game when the pool is too small. The same numbers index m_icons and select
 * picture cells, so the order of m_icons must not change. An icon's clickable flag also steers its
 * light, which WorkingStep fades a little each step.
 */
#include "game/screens/MGRememberPictures.h"

#include "engine/core/Random.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"

#include <algorithm>
#include <string>

namespace {

// Below this an icon's window is hidden outright instead of being drawn almost fully transparent.
constexpr float kVisibleLight = 0.00001f;

// The cell of the grid picture the model shows.
void ShowCell(GUIWindow* window, int cell)
{
    if (RenderObject* model = window->GetVisual().GetModel()) {
        model->GetShaderInstance().SetPosition(0, static_cast<float>(cell));
        model->GetShaderInstance().Advance(0.0f);
    }
}

} // namespace

MGRememberPictures::MGRememberPictures()
    : MGCommon("minigame_2", nullptr)
{
    Build("minigames\\minigame_2\\minigame_2", 21);
    // Collection stops at the first number that lacks either window, so icons after a gap in the
    // numbering are not used. This keeps an icon's index in m_icons equal to its number.
    for (int n = 0;; ++n) {
        GUIWindow* on = FindChild("icon_" + std::to_string(n) + "_on");
        GUIWindow* off = FindChild("icon_" + std::to_string(n) + "_off");
        if (on == nullptr || off == nullptr)
            break;
        on->SetVisible(false);
        off->SetVisible(true);
        // Each icon shows its own cell of the icon picture, whatever cell the model starts at.
        ShowCell(on, n);
        ShowCell(off, n);
        m_icons.push_back(Icon { on, off });
    }
    for (const char* name : { "cover_top", "cover_bottom" }) {
        if (GUIWindow* cover = RequireChild(name))
            m_covers.push_back(cover);
    }
    for (const char* name : { "picture_0", "picture_1", "picture_2" }) {
        if (GUIWindow* picture = RequireChild(name))
            m_pictures.push_back(picture);
    }
    m_showpics_sound.Load("audio\\game\\minigame_2_showpics");
    m_click_sound.Load("audio\\game\\minigame_2_click");
    m_wrong_sound.Load("audio\\game\\minigame_2_wrong");
}

MGRememberPictures::~MGRememberPictures() = default;

void MGRememberPictures::Show()
{
    MGCommon::Show();
    SetProperty("to_main_menu", "false");
    for (Icon& icon : m_icons) {
        icon.on->SetVisible(false);
        icon.off->SetVisible(true);
        icon.light = 0.0f;
        icon.out_of_play = false;
        icon.clickable = true;
    }
    for (GUIWindow* cover : m_covers) {
        if (RenderObject* model = cover->GetVisual().GetModel()) {
            // The covers are wound back to the first frame and stopped, and the update with no
            // animation step follows once those values are set.
            model->m_animation.SetAnimation("up");
            model->m_animation.m_forward = 1;
            model->m_animation.m_playing = 0;
            model->m_animation.m_position = 0.0f;
            model->Update(AnimationStep::None);
        }
    }
    m_timer = kFirstWait;
    m_phase = WAITING;
    m_drawn.clear();
    m_found = 0;
    // The icons the layout has, not a fixed sixteen: a number without an icon could be drawn
    // but never clicked.
    m_pool.clear();
    for (std::size_t n = 0; n < m_icons.size(); ++n)
        m_pool.push_back(static_cast<int>(n));
}

void MGRememberPictures::PlayCovers(bool forward)
{
    for (GUIWindow* cover : m_covers) {
        if (RenderObject* model = cover->GetVisual().GetModel()) {
            model->m_animation.m_forward = forward ? 1 : 0;
            model->m_animation.Play();
        }
    }
}

void MGRememberPictures::SetCoversForward()
{
    for (GUIWindow* cover : m_covers) {
        if (RenderObject* model = cover->GetVisual().GetModel())
            model->m_animation.m_forward = 1;
    }
}

bool MGRememberPictures::CoversMoving() const
{
    // A cover without a model counts as still, so it cannot hold up the opening or closing phase.
    return std::any_of(m_covers.begin(), m_covers.end(), [](const GUIWindow* cover) {
        const RenderObject* model = cover->GetVisual().GetModel();
        return model != nullptr && model->m_animation.m_playing != 0;
    });
}

void MGRememberPictures::Deal()
{
    PlaySound(m_showpics_sound);
    PlayCovers(true);
    for (Icon& icon : m_icons) {
        // Right picks from a failed deal become clickable again here, and so lose their light;
        // icons out of play stay unclickable and lit.
        if (!icon.out_of_play)
            icon.clickable = true;
    }
    m_drawn.clear();
    // The pool must hold one more than a deal takes. Sixteen icons go 16, 13, 10, 7, 4, 1 over
    // five successful deals, and the sixth call finds one left and solves the game.
    if (m_pool.size() >= kDrawn + 1) {
        for (std::size_t i = 0; i < kDrawn; ++i) {
            const std::size_t index = RandomInt() % m_pool.size();
            m_drawn.push_back(m_pool[index]);
            // Taking the number out of the pool at once prevents the same icon from being drawn
            // twice in a deal.
            m_pool.erase(m_pool.begin() + static_cast<std::ptrdiff_t>(index));
            if (i < m_pictures.size())
                ShowCell(m_pictures[i], m_drawn.back());
        }
    } else {
        // PlayCovers has already started the covers above, so they are stopped again: there are no
        // new pictures to show.
        for (GUIWindow* cover : m_covers) {
            if (RenderObject* model = cover->GetVisual().GetModel())
                model->m_animation.Stop();
        }
        OnSolved();
    }
    m_found = 0;
}

void MGRememberPictures::OnSolved()
{
    MGCommon::OnSolved();
    // Making the icon unclickable is what lights it, through the fade in WorkingStep. If two or
    // three numbers remain, just the first is lit.
    if (!m_pool.empty())
        m_icons[static_cast<std::size_t>(m_pool.front())].clickable = false;
    m_phase = SOLVED;
}

bool MGRememberPictures::WorkingStep(float dt)
{
    for (Icon& icon : m_icons) {
        // At 2 a second a full fade takes half a second; a step of 0.1 s changes the light by 0.2.
        // The clamp stops it at 0 and 1 whatever the step.
        icon.light = std::clamp(icon.light + (icon.clickable ? -kLightSpeed : kLightSpeed) * dt, 0.0f, 1.0f);
        icon.on->SetVisible(icon.light > kVisibleLight);
        SetOwnColor(icon.on, Color { 1.0f, 1.0f, 1.0f, icon.light });
        // The unlit window gets the complement, so the two cross-fade: at light 0.25 the lit one
        // has alpha 0.25 and the unlit one 0.75.
        const float rest = 1.0f - icon.light;
        icon.off->SetVisible(rest > kVisibleLight);
        SetOwnColor(icon.off, Color { rest, rest, rest, rest });
    }
    switch (m_phase) {
    case WAITING:
        m_timer -= dt;
        if (m_timer < 0.0f) {
            // The phase is set before Deal because Deal may set SOLVED through OnSolved, and a
            // later assignment would overwrite that.
            m_phase = OPENING;
            Deal();
        }
        break;
    case OPENING:
        SetCoversForward();
        if (!CoversMoving()) {
            m_phase = SHOWING;
            m_timer = kShowSeconds;
        }
        break;
    case SHOWING:
        m_timer -= dt;
        if (m_timer < 0.0f) {
            m_phase = CLOSING;
            // Closing plays the same animation backwards, and clicks are ignored until it has
            // stopped.
            PlayCovers(false);
        }
        break;
    case CLOSING:
        if (!CoversMoving())
            m_phase = PLAYING;
        break;
    case SOLVED:
        if (IsPopupShown())
            Finish();
        break;
    default:
        break;
    }
    return GameFadedMenu::WorkingStep(dt);
}

bool MGRememberPictures::HandleInput()
{
    const bool handled = GameFadedMenu::HandleInput();
    if (m_phase != PLAYING || m_drawn.empty() || !LeftWentDown())
        return handled;
    const Vector2 cursor = GUISystem::Instance()->GetCursorPosition();
    for (std::size_t n = 0; n < m_icons.size(); ++n) {
        Icon& icon = m_icons[n];
        // A right pick stops being clickable at once, so clicking it again can neither count twice
        // nor be taken as wrong.
        if (icon.out_of_play || !icon.off->IsVisible() || !icon.clickable
            || !icon.off->GetVisual().ContainsPoint(cursor))
            continue;
        if (std::find(m_drawn.begin(), m_drawn.end(), static_cast<int>(n)) == m_drawn.end()) {
            PlaySound(m_wrong_sound);
            // The whole deal returns to the pool, including numbers already found in it. The
            // partial m_found is harmless because Deal resets it before the next play phase.
            m_pool.insert(m_pool.end(), m_drawn.begin(), m_drawn.end());
            m_drawn.clear();
            // A zero timer drops below zero on the next step with a positive dt, so the new deal
            // follows without the first wait of one second.
            m_timer = 0.0f;
            m_phase = WAITING;
        } else {
            PlaySound(m_click_sound);
            icon.clickable = false;
            ++m_found;
        }
        // One click settles one icon; where two overlap, the lower number takes it.
        break;
    }
    if (m_found == kDrawn) {
        for (const int n : m_drawn)
            m_icons[static_cast<std::size_t>(n)].out_of_play = true;
        m_timer = 0.0f;
        m_phase = WAITING;
        // The next deal's three start afresh.
        m_found = 0;
    }
    return handled;
}
