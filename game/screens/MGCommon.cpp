/*
 * Supplies what the minigames have in common: opening with a saved profile and a hint, the way
 * back to the menu, and the ending. A derived constructor calls Build; when its puzzle is solved
 * it calls OnSolved, waits until IsPopupShown turns false and then calls Finish, which records the
 * result and hides the form. OnBackClick hides it without that record. The remaining helpers
 * detect mouse button changes and keep windows and their model boxes in step.
 */
#include "game/screens/MGCommon.h"

#include "engine/core/InputManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"

#include <algorithm>

namespace {

// Compares this frame's state with the previous one, so it is true only in the frame of the
// change; a button held down is neither a press nor a release.
bool LeftButton(bool now)
{
    if (!InputManager::Exists())
        return false;
    const InputManager* input = InputManager::Instance();
    const std::uint8_t* current = input->GetState(InputManager::SLOT_MOUSE);
    const std::uint8_t* previous = input->GetPreviousState(InputManager::SLOT_MOUSE);
    if (current == nullptr || previous == nullptr)
        return false;
    return (current[0] != 0) == now && (previous[0] != 0) != now;
}

} // namespace

MGCommon::MGCommon(const std::string& name, GUIWindow* parent)
    : GameFadedMenu(name, parent)
{
    m_popup = new GameForm("complete", nullptr);
    m_popup->SetLayout("gui\\windows\\minigame_complete_text");
    m_complete_sound.Load("audio\\game\\minigame_complete");
}

MGCommon::~MGCommon()
{
    m_complete_sound.Reset();
    // When the window tree goes first, the pop-up may be gone already: only one still listed
    // beside this form is touched.
    const GUIWindow* parent = GetParent();
    if (m_popup == nullptr || parent == nullptr)
        return;
    // The search compares pointers alone and never reads through m_popup, which may already point
    // to a deleted form.
    const std::vector<GUIWindow*>& siblings = parent->GetChildren();
    if (std::find(siblings.begin(), siblings.end(), m_popup) == siblings.end())
        return;
    if (!m_popup->IsVisible())
        delete m_popup;
}

void MGCommon::Build(const char* layout, int hintKind)
{
    SetLayout(layout);
    m_hint_kind = hintKind;
    if (GUIWindow* back = RequireChild("back_button"))
        back->SetEvent("on_click", MakeDelegate(this, &MGCommon::OnBackClick));
}

void MGCommon::Show()
{
    if (CurrentProfile != nullptr)
        CurrentProfile->WriteFile();
    GameFadedMenu::Show();
    if (m_owner != nullptr)
        m_owner->ShowTutorialHint(m_hint_kind, false, Vector3(0.0f, 0.0f, 0.0f));
}

void MGCommon::OnSolved()
{
    PlaySound(m_complete_sound);
    // Drawn above the minigame, whatever the flow moved to the end since.
    m_popup->SetMoveToFront(false);
    m_popup->Show();
}

void MGCommon::OnBackClick(GUIWindow*)
{
    SetProperty("to_main_menu", "true");
    Hide();
}

bool MGCommon::IsPopupShown() const
{
    return m_popup->IsVisible();
}

void MGCommon::Finish()
{
    // Recorded before hiding, since the stage flow notices the end by the visibility and then
    // consults this table.
    if (CurrentProfile != nullptr)
        CurrentProfile->m_minigames_done[GetName()] = true;
    Hide();
}

bool MGCommon::LeftWentDown()
{
    return LeftButton(true);
}

bool MGCommon::LeftWentUp()
{
    return LeftButton(false);
}

Vector3 MGCommon::BoxCentre(const GUIWindow* window)
{
    const RenderObject* model = window->GetVisual().GetModel();
    return model != nullptr ? model->m_box.GetCenter() : Vector3();
}

void MGCommon::PlaceWorld(GUIWindow* window, const Matrix4& world)
{
    window->SetWorldMatrix(world);
    if (RenderObject* model = window->GetVisual().GetModel())
        model->m_box.SetTransform(world);
}

void MGCommon::PlaceCentreAt(GUIWindow* window, const Vector3& point)
{
    const RenderObject* model = window->GetVisual().GetModel();
    if (model == nullptr)
        return;
    // The centre in the model's own coordinates has to be taken off the target: a local box from 0
    // to 40 has its centre at 20, so a target x of 100 needs a translation of 80. Any rotation or
    // scale in the previous world matrix is replaced.
    const Vector3 own = (model->m_box.GetLocalMin() + model->m_box.GetLocalMax()) * 0.5f;
    Matrix4 world;
    world.MakeTranslation(Vector3(point.x - own.x, point.y - own.y, point.z - own.z));
    PlaceWorld(window, world);
}

void MGCommon::PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(sound, SoundLoop::Once);
}

Vector3 MGCommon::CursorPoint()
{
    const Vector2 cursor = GUISystem::Instance()->GetCursorPosition();
    return Vector3(cursor.x, cursor.y, 0.0f);
}
