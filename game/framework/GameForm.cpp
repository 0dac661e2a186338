/*
 * Drives a form through its phases. SetState sets the visibility and starts the phase's animation;
 * Update advances the window tree and then asks the phase's step whether to move on.
 * m_phase_animation tells the steps whether the tree had an animation to wait for. A layout must
 * be set before children are looked up, because its CreateWindows call builds them.
 */
#include "game/framework/GameForm.h"

#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindowManager.h"

#include <algorithm>

namespace GameFramework {

namespace {

GUIWindow* ParentOrUser(GUIWindow* parent)
{
    return parent != nullptr ? parent : GUIWindowManager::Instance()->GetWindow("user");
}

} // namespace

GameForm::GameForm(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, ParentOrUser(parent))
{}

GameForm::~GameForm()
{
    m_layout.Reset();
}

bool GameForm::Update()
{
    if (!IsVisible() || !GUIWindow::Update())
        return false;
    const float dt = cTimerManager::Instance()->dt;
    // m_entered_this_frame holds the step back for one update after Show or Hide. A phase entered
    // by the switch itself loses the flag below in the same update, so its step runs in the next
    // one.
    if (!m_entered_this_frame) {
        switch (m_state) {
        case APPEARING:
            if (AppearStep(dt))
                SetState(WORKING);
            break;
        case WORKING:
            // A step may call Hide itself and still return true: the state is DISAPPEARING by
            // then, SetState returns at once and the animation is not restarted.
            if (WorkingStep(dt))
                SetState(DISAPPEARING);
            break;
        case DISAPPEARING:
            if (DisappearStep(dt)) {
                SetState(HIDDEN);
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (m_state >= APPEARING && m_state <= DISAPPEARING)
        m_entered_this_frame = false;
    return true;
}

bool GameForm::HandleInput()
{
    if (!IsVisible() || m_state != WORKING)
        return false;
    return GUIWindow::HandleInput();
}

bool GameForm::AppearStep(float)
{
    return !m_phase_animation || !IsAnyAnimationPlaying();
}

bool GameForm::DisappearStep(float)
{
    return !m_phase_animation || !IsAnyAnimationPlaying();
}

bool GameForm::WorkingStep(float)
{
    // Without a "working" animation the form stays until Hide; with one it leaves when the
    // animation ends.
    return m_phase_animation && !IsAnyAnimationPlaying();
}

void GameForm::StartPhaseAnimation(const char* name)
{
    m_phase_animation = PlayAnimation(name);
    if (m_phase_animation)
        GUIWindow::Update();
    m_entered_this_frame = true;
}

void GameForm::SetState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_entered_this_frame = false;
    switch (state) {
    case HIDDEN:
        SetVisible(false);
        break;
    case APPEARING:
        SetVisible(true);
        StartPhaseAnimation("appear");
        break;
    case WORKING:
        SetVisible(true);
        if (m_skip_working_animation)
            m_entered_this_frame = true;
        else
            StartPhaseAnimation("working");
        break;
    case DISAPPEARING:
        StartPhaseAnimation("disappear");
        break;
    default:
        break;
    }
}

void GameForm::Show()
{
    // A request left from the last showing would make GameFormState switch away again at once.
    m_requested_state = nullptr;
    SetState(APPEARING);
}

void GameForm::Hide()
{
    SetState(DISAPPEARING);
}

void GameForm::OnClose(GUIWindow*)
{
    Hide();
}

void GameForm::SetModal()
{
    if (GetParent() != nullptr)
        GetParent()->SetCapture(this);
}

void GameForm::SetLayout(const cResourcePtr<GUIFormResource>& layout)
{
    if (m_layout.Get() == nullptr && layout.Get() != nullptr) {
        m_layout = layout;
        m_layout->CreateWindows(this);
    }
    SetState(HIDDEN);
}

void GameForm::SetLayout(const std::string& name)
{
    SetLayout(cResourcePtr<GUIFormResource>(name));
}

void GameForm::SetChildEvent(const std::string& child, const std::string& event, const Handler& handler)
{
    if (GUIWindow* window = FindChild(child))
        window->SetEvent(event, handler);
}

void GameForm::CollectNumberedChildren(const std::string& prefix, std::vector<GUIWindow*>& windows, int first) const
{
    // With prefix "row" and first 1, children row_1, row_2 and row_4 give two entries, as the
    // search stops at row_3. The vector is appended to, not cleared.
    for (int n = first;; ++n) {
        GUIWindow* child = FindChild(prefix + "_" + std::to_string(n));
        if (child == nullptr)
            return;
        windows.push_back(child);
    }
}

void GameForm::CollectChildrenByObject(std::vector<GUIWindow*>& windows, const std::string& value) const
{
    for (GUIWindow* child : GetChildren()) {
        if (child->GetProperty("object") == value)
            windows.push_back(child);
    }
}

GUIWindow* GameForm::RequireChild(const std::string& name)
{
    GUIWindow* child = FindChild(name);
    if (child == nullptr
        && std::find(m_missing_reported.begin(), m_missing_reported.end(), name) == m_missing_reported.end()) {
        m_missing_reported.push_back(name);
        LOG_ERROR("%s: the layout has no window %s", GetName().c_str(), name.c_str());
    }
    // Null when missing, on repeated calls too, so callers must test it.
    return child;
}

} // namespace GameFramework
