/*
 * Picks the registered window under the cursor, waits out the delay and then asks that window's
 * handler for a popup to place and show. Update does all of this once per call: the loop settles
 * m_current and the countdown, and the part after it works on m_shown. Registration fills both
 * m_entries, used to look up a handler, and m_order, which fixes the order of the hit tests.
 */
#include "game/framework/HintManager.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "game/framework/GameForm.h"

#include <algorithm>

namespace GameFramework {

namespace {

// The popups of the game are forms; a plain window has no phases to run.
void ShowPopup(GUIWindow* popup)
{
    if (auto* form = dynamic_cast<GameForm*>(popup))
        form->Show();
    else
        popup->SetVisible(true);
}

void HidePopup(GUIWindow* popup)
{
    if (auto* form = dynamic_cast<GameForm*>(popup))
        form->Hide();
    else
        popup->SetVisible(false);
}

} // namespace

HintManager::HintManager() = default;

HintManager::~HintManager() = default;

void HintManager::Register(GUIWindow* window, const HintEntry& entry)
{
    m_entries[window] = entry;
    m_order.push_back(window);
}

// The record stays in m_shown after its popup is hidden, so Update can find it and show the popup
// again.
void HintManager::HideNewest()
{
    if (!m_shown.empty() && m_shown.back().popup != nullptr)
        HidePopup(m_shown.back().popup);
}

void HintManager::Update(float dt)
{
    m_show_countdown -= dt;
    const float* ray = GUISystem::Instance()->GetPickRay();
    GUIWindow* const previous = m_current;

    // Where registered windows overlap, the one registered first wins, because the loop stops at
    // the first hit.
    for (GUIWindow* window : m_order) {
        if (!window->IsVisible() || (m_enabled_only && !window->IsEnabled()))
            continue;
        if (window->HitTest(ray)) {
            // Resting on the same window leaves the countdown running; restarting it here would
            // keep the popup from ever appearing.
            if (window == m_current)
                break;
            if (m_current != nullptr && !m_shown.empty())
                HideNewest();
            m_show_countdown = m_show_delay;
            m_current = window;
            break;
        }
        // The loop goes on after this, since a window later in the order may be under the cursor
        // now.
        if (window == m_current) {
            m_current = nullptr;
            m_show_countdown = m_show_delay;
        }
    }

    if (previous != nullptr && m_current == nullptr) {
        m_show_countdown = 0.0f;
        HideNewest();
    }
    // The countdown must fall below zero: with a delay of 0.5 and frames of 0.25 it reads 0.25, 0,
    // -0.25, so the handler first runs on the third frame after the hover began.
    if (m_current == nullptr || m_show_countdown >= 0.0f || m_shown.size() > m_max_shown)
        return;

    const HintEntry& entry = m_entries[m_current];
    sHintCallback record;
    record.id = entry.id;
    if (!entry.handler.IsEmpty())
        entry.handler->Invoke(record);
    if (record.popup == nullptr)
        return;

    // A popup already listed is taken out and added again with the new record, so it is never
    // listed twice and finds room even when the list is full.
    const auto old = std::find_if(
        m_shown.begin(), m_shown.end(), [&](const sHintCallback& shown) { return shown.popup == record.popup; });
    const bool removed = old != m_shown.end();
    if (removed)
        m_shown.erase(old);
    if (removed || m_shown.size() < m_max_shown) {
        m_shown.push_back(record);
        PlacePopup(record.popup);
    }

    if (!m_shown.empty()) {
        const GUIWindow* newest = m_shown.back().popup;
        m_shown.remove_if(
            [&](const sHintCallback& shown) { return shown.popup != newest && !shown.popup->IsVisible(); });
        // The handler runs every frame, so Show is called only while the popup is still hidden.
        if (m_shown.size() == 1 && !m_shown.back().popup->IsVisible())
            ShowPopup(m_shown.back().popup);
    }
}

void HintManager::PlacePopup(GUIWindow* popup)
{
    BoundingBox box;
    for (const GUIWindow* child : popup->GetChildren()) {
        const RenderObject* model = child->GetVisual().GetModel();
        if (model == nullptr)
            continue;
        const Vector3& min = model->m_box.GetLocalMin();
        const Vector3& max = model->m_box.GetLocalMax();
        // Skips only a box without extent on all three axes; a flat quad still counts.
        if (!(max.x > min.x) && !(max.y > min.y) && !(max.z > min.z))
            continue;
        box.AddPoint(min);
        box.AddPoint(max);
    }
    Vector3 translation;
    if (!box.IsEmpty()) {
        const Vector3& min = box.GetLocalMin();
        const Vector3& max = box.GetLocalMax();
        const Vector2 cursor = GUISystem::Instance()->GetCursorPosition();
        const Vector3 centre { (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f };
        const float halfHeight = (max.y - min.y) * 0.5f;
        // For a box of 0..200 by 0..100 and the cursor at (980, 300), this gives x 880 and y 200,
        // which puts max.y at 300. The right edge would be 1080, so the step below takes off 56
        // and it ends at 1024.
        translation = Vector3 { cursor.x - centre.x, cursor.y - centre.y - halfHeight, -centre.z };
        // Boxes are in GUI units, so the edge they are kept inside is the view's, whatever
        // size the window has in pixels.
        const float right = max.x + translation.x;
        if (right > kViewWidth)
            translation.x -= right - kViewWidth;
    }
    Matrix4 matrix;
    matrix.MakeTranslation(translation);
    popup->SetWorldMatrix(matrix);
    popup->Update();
}

} // namespace GameFramework
