/*
 * Keeps a piece, its slot and its shadow under one shared index, so that any of the three leads to
 * the others. HandleInput drives a drag: PickUp chooses a loose piece, Move shifts it and its
 * shadow by the cursor's travel since the last call, and Drop compares box centres and either
 * locks the piece or leaves it where it lies. m_dragged links these three steps and is null
 * between drags. The placed flags decide the win, after which WorkingStep ends the game.
 */
#include "game/screens/MGPuzzle.h"

#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Color kLoose { 0.8f, 0.8f, 0.8f, 1.0f };
const Color kFitted { 1.0f, 1.0f, 1.0f, 1.0f };

} // namespace

MGPuzzle::MGPuzzle()
    : MGCommon("minigame_4", nullptr)
{
    Build("minigames\\minigame_4\\minigame_4", 23);
    for (int i = 0; i < kPieces; ++i) {
        // Row and column from the index: 24 / 7 = 3 and 24 % 7 = 3, so the centre piece is
        // "picture_3_3".
        const std::string place = std::to_string(i / kSide) + "_" + std::to_string(i % kSide);
        const auto n = static_cast<std::size_t>(i);
        m_pieces[n] = FindChild("picture_" + place);
        m_slots[n] = FindChild("empty_" + place);
        m_shadows[n] = FindChild("shadow_" + place);
        if (m_pieces[n] != nullptr && m_slots[n] != nullptr && m_shadows[n] != nullptr) {
            m_slots[n]->SetVisible(true);
            m_shadows[n]->SetVisible(true);
            SetOwnColor(m_pieces[n], kLoose);
        }
    }
    if (GUIWindow* border = RequireChild("border")) {
        border->SetVisible(false);
        if (const RenderObject* model = border->GetVisual().GetModel()) {
            const BoundingBox& box = model->m_box;
            // The hidden border serves as a measure: its box gives the limits Move applies to a
            // piece's centre, not to its edges.
            m_area = { box.GetWorldMin().x, box.GetWorldMin().y, box.GetWorldMax().x, box.GetWorldMax().y };
        }
    }
    if (m_pieces[kCentre] != nullptr)
        SetOwnColor(m_pieces[kCentre], kFitted);
    m_placed[kCentre] = true;
    m_click_sound.Load("audio\\game\\minigame_4_click");
    m_fit_sound.Load("audio\\game\\minigame_4_fit");
    m_release_sound.Load("audio\\game\\minigame_4_release");
}

MGPuzzle::~MGPuzzle() = default;

int MGPuzzle::PieceOf(const GUIWindow* piece) const
{
    // The -1 matters to PickUp, which walks all the form's children and must pass over those that
    // are not pieces.
    const auto found = std::find(m_pieces.begin(), m_pieces.end(), piece);
    return found != m_pieces.end() ? static_cast<int>(found - m_pieces.begin()) : -1;
}

void MGPuzzle::Show()
{
    MGCommon::Show();
    SetProperty("to_main_menu", "false");
    for (int i = 0; i < kPieces; ++i) {
        const auto n = static_cast<std::size_t>(i);
        GUIWindow* piece = m_pieces[n];
        m_placed[n] = piece == nullptr;
        if (piece == nullptr)
            continue;
        // Dragging is stored in the world matrix, so the identity brings piece and shadow back to
        // where the layout drew them.
        PlaceWorld(piece, Matrix4::Identity);
        SetOwnColor(piece, kLoose);
        if (GUIWindow* shadow = m_shadows[n]) {
            PlaceWorld(shadow, Matrix4::Identity);
            shadow->SetVisible(true);
        }
    }
    m_placed[kCentre] = true;
    if (m_pieces[kCentre] != nullptr)
        SetOwnColor(m_pieces[kCentre], kFitted);
    m_placed_count = 0;
    m_dragged = m_dragged_shadow = nullptr;
}

bool MGPuzzle::HandleInput()
{
    const bool handled = GameFadedMenu::HandleInput();
    if (m_placed_count == kPieces || GetState() != WORKING || !IsVisible())
        return handled;
    // On the frame of the release Move does not run, so Drop judges the piece where the last Move
    // left it.
    if (LeftWentDown())
        PickUp();
    else if (!LeftWentUp() && m_dragged != nullptr)
        Move();
    else if (LeftWentUp() && m_dragged != nullptr)
        Drop();
    return handled;
}

void MGPuzzle::PickUp()
{
    m_anchor = CursorPoint();
    const float* ray = GUISystem::Instance()->GetPickRay();
    // The loose piece drawn on top: the last of them among the form's children.
    const std::vector<GUIWindow*>& children = GetChildren();
    // The walk goes backwards and stops at the first hit, so one press takes one piece even where
    // several overlap. Placed pieces are passed over and never block a loose one beneath them.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const int i = PieceOf(*child);
        if (i < 0 || m_placed[static_cast<std::size_t>(i)])
            continue;
        const RenderObject* model = (*child)->GetVisual().GetModel();
        if (model == nullptr || !model->m_box.IntersectsSegment(ray))
            continue;
        m_dragged = *child;
        m_dragged_shadow = m_shadows[static_cast<std::size_t>(i)];
        PlaySound(m_click_sound);
        if (m_dragged_shadow != nullptr)
            m_dragged_shadow->SetMoveToFront(false);
        m_dragged->SetMoveToFront(false);
        return;
    }
}

void MGPuzzle::Move()
{
    const Vector3 cursor = CursorPoint();
    // The centre is read before this step's shift, so a piece may overshoot for one step. With a
    // right limit of 500, a centre at 510 and the cursor 3 further right, the shift is 3 - 10 = -7
    // and the centre lands at 503; a next step with a still cursor gives -3 and lands on 500.
    const Vector3 c = BoxCentre(m_dragged);
    Matrix4 world = m_dragged->GetWorldMatrix();
    Vector3 shift = cursor - m_anchor;
    // A piece whose centre strayed out of the area is pulled back by the excess.
    shift.x -= c.x - std::clamp(c.x, m_area[0], m_area[2]);
    shift.y -= c.y - std::clamp(c.y, m_area[1], m_area[3]);
    world.Translate(Vector3(shift.x, shift.y, 0.0f));
    PlaceWorld(m_dragged, world);
    if (m_dragged_shadow != nullptr)
        PlaceWorld(m_dragged_shadow, world);
    // The anchor follows the cursor even when the piece was held back, so each shift covers just
    // the travel since the previous call.
    m_anchor = cursor;
}

void MGPuzzle::Drop()
{
    // The index is valid here: PickUp sets m_dragged only for a window PieceOf has found.
    const int i = PieceOf(m_dragged);
    const auto n = static_cast<std::size_t>(i);
    // Without a slot the piece is compared with its own centre, so the distance is zero and it
    // fits where it was dropped.
    const Vector3 slot = m_slots[n] != nullptr ? BoxCentre(m_slots[n]) : BoxCentre(m_dragged);
    const Vector3 d = slot - BoxCentre(m_dragged);
    // The distance is a straight line and the limit is exclusive: an offset of 5 and 6 gives about
    // 7.8 and fits, 6 and 6 gives about 8.5 and does not.
    if (std::sqrt(d.x * d.x + d.y * d.y) < kFitDistance) {
        m_placed[n] = true;
        Matrix4 world = m_dragged->GetWorldMatrix();
        world.Translate(Vector3(d.x, d.y, 0.0f));
        PlaceWorld(m_dragged, world);
        SetOwnColor(m_dragged, kFitted);
        m_dragged->SetMoveToFront(true);
        if (m_dragged_shadow != nullptr) {
            PlaceWorld(m_dragged_shadow, world);
            m_dragged_shadow->SetVisible(false);
        }
        for (const char* board : { "frame", "back", "frame_shadow" }) {
            if (GUIWindow* window = FindChild(board))
                window->SetMoveToFront(true);
        }
        const bool all = std::all_of(m_placed.begin(), m_placed.end(), [](bool placed) { return placed; });
        // Not a running count: it is 0 until the last piece fits and then jumps to 49. HandleInput
        // and WorkingStep compare it with kPieces to tell that the puzzle is over.
        m_placed_count = all ? kPieces : 0;
        if (m_placed_count == kPieces)
            OnSolved();
        PlaySound(m_fit_sound);
    } else {
        PlaySound(m_release_sound);
    }
    m_dragged = m_dragged_shadow = nullptr;
}

bool MGPuzzle::WorkingStep(float dt)
{
    if (m_placed_count == kPieces && !IsPopupShown())
        Finish();
    return GameFadedMenu::WorkingStep(dt);
}
