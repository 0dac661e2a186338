/*
 * Drives a totem spell through the states of its form. The selector activates a spell when its
 * totem is chosen, calls Start once CanCast agrees, then Update each frame until IsDone. Update
 * turns state changes of the form into the hooks OnAppearing, OnWorking and Apply, which derived
 * spells fill in. The static helpers place windows or fly them to a target in step with an
 * animation.
 */
#include "game/board/Spell.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/SpellForm.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"

#include <algorithm>
#include <cstdlib>

using GameFramework::GameForm;

namespace {

void PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(sound, SoundLoop::Once);
}

} // namespace

Spell::Spell(const std::string& formName, const std::string& castSound, int index, Selector* selector)
    : m_selector(selector)
    , m_index(index)
    , m_cast_sound(castSound)
{
    m_form = new SpellForm(formName);
    // Kept for the destructor, which must not delete a form the window tree has already taken
    // along.
    m_form_in_tree = m_form->GetParent() != nullptr;
    m_form->SetLayout("spells\\gods\\" + formName);
    if (GUIWindow* target = m_form->FindChild("target"))
        target->SetVisible(false);
}

Spell::~Spell()
{
    m_effect_sound.Reset();
    m_cast_sound.Reset();
    // Once the window manager is gone, the tree has taken the form along.
    if (!m_form_in_tree || GUIWindowManager::Exists())
        delete m_form;
}

void Spell::OnAppearing()
{}

void Spell::OnWorking()
{}

void Spell::Apply()
{}

bool Spell::CanCast()
{
    return m_form->GetState() == GameForm::WORKING;
}

// The only place that ends the casting state. A finished spell still reports casting until it is
// activated again, so the selector has to let go of it.
void Spell::Activate()
{
    m_casting = false;
    m_hint_kind = kNoHint;
}

void Spell::Deactivate()
{
    if (m_form->GetState() != GameForm::HIDDEN)
        m_form->Hide();
    else
        m_form->SetVisible(false);
}

bool Spell::OnClick(Cell*)
{
    return true;
}

void Spell::Start()
{
    m_done = false;
    // Looping is turned off so that the working animation runs out and the form can move on to
    // disappearing, where Apply is called.
    m_form->SetAnimationLoop("working", false);
    m_form->Show();
    m_form->Update();
    const int grade = GetGrade();
    for (GUIWindow* child : m_form->GetChildren()) {
        const std::string& level = child->GetProperty("level");
        // Children without a level are shown at each grade, the others only at their own: a totem
        // at level 3 has grade 1 and shows those marked "1".
        child->SetVisible(level.empty() || std::atoi(level.c_str()) == grade);
    }
    // Set to hidden so that the first Update sees the appearing state as a change and runs its
    // hook.
    m_last_form_state = GameForm::HIDDEN;
    m_casting = true;
    if (CurrentProfile != nullptr) {
        CurrentProfile->m_levels_without_spells = 0;
        ++CurrentProfile->m_spells_cast;
    }
    PlaySound(m_cast_sound);
}

void Spell::Update()
{
    const int state = m_form->GetState();
    // Each hook runs once, on entering its state, however many frames the state lasts.
    if (state != m_last_form_state) {
        m_last_form_state = state;
        switch (state) {
        case GameForm::APPEARING:
            // The whole flask is spent as the spell shows itself.
            if (GamePanel::Exists())
                GamePanel::Instance()->m_mana = 0.0f;
            OnAppearing();
            break;
        case GameForm::WORKING:
            OnWorking();
            break;
        case GameForm::DISAPPEARING:
            PlaySound(m_effect_sound);
            Apply();
            break;
        default:
            break;
        }
    }
    if (!m_form->IsVisible())
        m_done = true;
}

int Spell::GetLevel() const
{
    if (CurrentProfile == nullptr || m_index < 0
        || static_cast<std::size_t>(m_index) >= CurrentProfile->m_totems.size())
        return 0;
    return CurrentProfile->m_totems[static_cast<std::size_t>(m_index)].level;
}

void Spell::PlaceWindows(const std::vector<GUIWindow*>& windows, const Vector3& point)
{
    Matrix4 translation;
    translation.MakeTranslation(point);
    for (GUIWindow* window : windows)
        window->SetWorldMatrix(translation);
}

// The result is an offset from the start, not a position. With duration 2, speed 1.5 and position
// 1.5 the span is 3 and the progress 0.5, so a window from (100, 40) to (300, 80) is shifted by
// (100, 20).
void Spell::FlyWindows(
    const std::vector<GUIWindow*>& windows, const std::vector<Vector3>& starts, const Vector3& target)
{
    if (windows.empty())
        return;
    float progress = 1.0f;
    if (const RenderObject* model = windows.front()->GetVisual().GetModel()) {
        const AnimationController& animation = model->m_animation;
        const float span = animation.m_duration * animation.m_speed;
        if (span > 0.0f)
            progress = std::clamp(animation.m_position / span, 0.0f, 1.0f);
    }
    for (std::size_t i = 0; i < windows.size() && i < starts.size(); ++i) {
        const Vector3& start = starts[i];
        PlaceWindows(
            { windows[i] }, Vector3 { progress * (target.x - start.x), progress * (target.y - start.y), 0.0f });
    }
}

std::vector<Vector3> Spell::StartPositions(const std::vector<GUIWindow*>& windows)
{
    std::vector<Vector3> starts;
    for (GUIWindow* window : windows) {
        const RenderObject* model = window->GetVisual().GetModel();
        // A window without a model still gets an entry, because FlyWindows pairs windows and
        // starts by index.
        starts.push_back(model != nullptr ? model->m_box.GetCenter() : Vector3 {});
    }
    return starts;
}

std::vector<GUIWindow*> Spell::Collect(const std::string& object) const
{
    std::vector<GUIWindow*> windows;
    m_form->CollectChildrenByObject(windows, object);
    return windows;
}
