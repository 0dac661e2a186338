// The tutorial hints of the stage flow: a text box with an arrow that points at what the hint
// is about, kept up for at least a second and closed by a fresh click or key press.

#include "game/flow/GameLogic.h"

#include "engine/core/cLog.h"
#include "engine/render/RenderObject.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/LinkManager.h"
#include "game/board/Selector.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"

#include <algorithm>
#include <array>

using GameFramework::GameForm;

namespace {

// Loaded into m_hint_timer by ShowTutorialHint; UpdateTimedHint ignores presses until it has run
// down below zero.
constexpr float kHintSeconds = 1.0f;
const Vector3 kPointerOffset(20.0f, 20.0f, 0.0f);

const char* TextIdOf(int kind)
{
    // Indexed by hint kind with no range check, so callers must pass 0 to kHintKinds - 1. Text
    // numbers and kinds part ways after 18: kinds 19 to 23 are the minigame helps, kind 24 reads
    // "hint_19", and kind 27 reuses "hint_0".
    static const std::array<const char*, GameLogic::kHintKinds> kTexts = { "hint_0", "hint_1", "hint_2", "hint_3",
        "hint_4", "hint_5", "hint_6", "hint_7", "hint_8", "hint_9", "hint_10", "hint_11", "hint_12", "hint_13",
        "hint_14", "hint_15", "hint_16", "hint_17", "hint_18", "minigame_0_help", "minigame_1_help", "minigame_2_help",
        "minigame_3_help", "minigame_4_help", "hint_19", "hint_20", "hint_21", "hint_0" };
    return kTexts[static_cast<std::size_t>(kind)];
}

Matrix4 Translation(const Vector3& at)
{
    Matrix4 matrix;
    matrix.MakeTranslation(at);
    return matrix;
}

void SetShown(GUIWindow* window, bool shown)
{
    if (window != nullptr)
        window->SetVisible(shown);
}

// The world box of a window's model as it stands when its form is placed at `at`.
bool ModelBox(GUIWindow* window, const Vector3& at, Vector3& min, Vector3& max)
{
    // On false, min and max are left unwritten. Only the offset is added to the local box, so a
    // rotation or scale of the form is not reflected.
    const RenderObject* model = window != nullptr ? window->GetVisual().GetModel() : nullptr;
    if (model == nullptr || model->m_box.IsEmpty())
        return false;
    min = model->m_box.GetLocalMin() + at;
    max = model->m_box.GetLocalMax() + at;
    return true;
}

} // namespace

// Looks in the help form for "text" and "game_help_window" and in the click-here form for every
// other name. Returns null when the form is not created yet or lacks the child, so callers must
// cope with null.
GUIWindow* GameLogic::HintChild(const char* name)
{
    GameForm* form
        = std::string(name) == "text" || std::string(name) == "game_help_window" ? m_help_form : m_click_here_form;
    GUIWindow* child = form != nullptr ? form->FindChild(name) : nullptr;
    if (child == nullptr && form != nullptr) {
        // Remembering form and child name keeps the warning to one per missing child, although
        // each hint looks the children up again.
        const std::string key = form->GetName() + "/" + name;
        if (std::find(m_missing_reported.begin(), m_missing_reported.end(), key) == m_missing_reported.end()) {
            m_missing_reported.push_back(key);
            LOG_WARNING("The hint form \"%s\" has no \"%s\".", form->GetName().c_str(), name);
        }
    }
    return child;
}

void GameLogic::ShowTutorialHint(int kind, bool flag, const Vector3& position)
{
    if (kind < 0 || kind >= kHintKinds)
        return;
    // Marked before placement, so a kind 0 hint that finds no connection to point at still counts
    // as shown. The size test covers a profile whose list is shorter than the kind.
    if (CurrentProfile != nullptr && CurrentProfile->m_hints_shown.size() > static_cast<std::size_t>(kind))
        CurrentProfile->m_hints_shown[static_cast<std::size_t>(kind)] = true;
    if (m_click_here_form == nullptr) {
        m_click_here_form = new GameForm("click_here", nullptr);
        m_click_here_form->SetLayout("gui\\windows\\click_here_window");
        m_click_here_form->SetAnimationLoop("move", true);
        m_click_here_form->PlayAnimation("move");
    }
    // Must come before the code below, which uses m_help_form unchecked. The zero position also
    // undoes the move to y = 400 that MoveHelpWhenCovering may have made for an earlier hint.
    ShowHelp(TextIdOf(kind), Vector3());
    m_hint_timer = kHintSeconds;
    // A starting point only: PlaceHint swaps in the right arrow for kinds 5 and 25.
    SetShown(HintChild("arrow_left"), true);
    m_click_here_form->SetMoveToFront(false);
    m_help_form->SetMoveToFront(false);
    PlaceHint(kind, flag, position);
    // Kinds 0 and 19 to 23 leave the flow state as it is: kind 23 does not switch, kind 24 does.
    // CloseOverlays leads from 28 back to m_return_state.
    if (kind != 0 && (kind < 19 || kind > 23))
        SetState(28);
}

void GameLogic::ShowClickHere(const Vector3& at)
{
    // A form that is already up is only moved to the new place. The form must exist, which
    // ShowTutorialHint ensures before placing.
    if (m_click_here_form->GetState() != GameForm::APPEARING && m_click_here_form->GetState() != GameForm::WORKING)
        m_click_here_form->Show();
    m_click_here_form->SetWorldMatrix(Translation(at));
}

// Tests the two model boxes for overlap, touching edges included, and moves the help box away when
// they meet. With flat set, depth is ignored. If either window has no usable model, the help box
// stays put.
void GameLogic::MoveHelpWhenCovering(GUIWindow* arrow, const Vector3& at, bool flat)
{
    Vector3 arrowMin, arrowMax, helpMin, helpMax;
    // Elements 12 to 14 of the matrix hold the translation, which is where the help form stands
    // now.
    const Matrix4& help = m_help_form->GetWorldMatrix();
    if (!ModelBox(arrow, at, arrowMin, arrowMax)
        || !ModelBox(HintChild("game_help_window"), Vector3(help.m[12], help.m[13], help.m[14]), helpMin, helpMax))
        return;
    // Widens the arrow's box vertically: an arrow spanning y 100 to 140 is tested as 80 to 160, so
    // a help box starting at 150 counts as covered.
    arrowMin.y -= 20.0f;
    arrowMax.y += 20.0f;
    bool overlap
        = arrowMin.x <= helpMax.x && helpMin.x <= arrowMax.x && arrowMin.y <= helpMax.y && helpMin.y <= arrowMax.y;
    if (!flat)
        overlap = overlap && arrowMin.z <= helpMax.z && helpMin.z <= arrowMax.z;
    if (overlap)
        m_help_form->SetWorldMatrix(Translation(Vector3(0.0f, 400.0f, 0.0f)));
}

void GameLogic::PlaceHint(int kind, bool flag, const Vector3& position)
{
    GUIWindow* bubble = HintChild("click_here_window");
    GUIWindow* text = HintChild("text");
    GUIWindow* left = HintChild("arrow_left");
    GUIWindow* right = HintChild("arrow_right");
    // Kinds whose overlap test leaves z out.
    const bool flat = kind == 5 || (kind >= 13 && kind <= 16) || kind == 25 || kind == 27;
    // The bubble belongs to the click-here form and the text to the help form, yet both are
    // switched together: a hint without the bubble also hides the text.
    const auto point = [&](const Vector3& at, GUIWindow* arrow, bool withBubble) {
        ShowClickHere(at);
        SetShown(bubble, withBubble);
        SetShown(text, withBubble);
        MoveHelpWhenCovering(arrow, at, flat);
    };
    switch (kind) {
    case 0: {
        // Without a connection, or a chip in the chosen cell, the case returns early: no pointer
        // is placed and the selector's forced cell keeps its previous value.
        m_hint_connection = LinkManager::Exists() ? LinkManager::Instance()->GetHintConnection() : nullptr;
        if (m_hint_connection == nullptr)
            return;
        // The flag picks which cell of the connection the arrow points at: 1 when set, otherwise
        // 0.
        Cell* cell = m_hint_connection->GetCell(flag ? 1 : 0);
        if (cell == nullptr || cell->GetChip() == nullptr)
            return;
        SetShown(right, false);
        SetShown(left, true);
        point(cell->GetChip()->GetPosition() + kPointerOffset, left, true);
        Selector::Instance()->m_forced_cell = cell;
        break;
    }
    case 2:
    case 3:
        // These two use fixed places, ignore the position passed in, and skip the overlap test.
        ShowClickHere(kind == 2 ? Vector3(150.0f, 120.0f, 0.0f) : Vector3(300.0f, 50.0f, 0.0f));
        SetShown(bubble, false);
        SetShown(text, false);
        SetShown(right, false);
        SetShown(left, true);
        break;
    case 5:
    case 25:
        SetShown(left, false);
        SetShown(right, true);
        point(position + kPointerOffset, right, false);
        break;
    // Nothing is pointed at for these kinds; the help box set up by ShowHelp is the whole hint.
    case 6:
    case 11:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
        break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 27:
        SetShown(right, false);
        SetShown(left, true);
        point(position + kPointerOffset, left, true);
        break;
    // Takes kinds 1, 4, 7 to 10, 12, 17, 18, 24 and 26: left arrow, no bubble or text, and an
    // overlap test that includes depth.
    default:
        SetShown(right, false);
        SetShown(left, true);
        point(position + kPointerOffset, left, false);
        break;
    }
}

void GameLogic::ShowHelp(const std::string& textId, const Vector3& position)
{
    // Created on first use and kept for later hints, which change only its text and place.
    if (m_help_form == nullptr) {
        m_help_form = new GameForm("help", nullptr);
        m_help_form->SetLayout("gui\\windows\\game_help_window");
    }
    if (GUIWindow* text = HintChild("text"))
        text->SetProperty("text_id", textId);
    m_help_form->SetWorldMatrix(Translation(position));
    if (m_help_form->GetState() != GameForm::APPEARING && m_help_form->GetState() != GameForm::WORKING)
        m_help_form->Show();
}

bool GameLogic::IsHintShown() const
{
    return (m_click_here_form != nullptr && m_click_here_form->IsVisible())
        || (m_help_form != nullptr && m_help_form->IsVisible());
}

void GameLogic::CloseOverlays()
{
    // Set directly, not through SetState. Any other state is left alone, so callers can use this
    // purely to take the forms down.
    if (m_state == 28 || m_state == 29)
        m_state = m_return_state;
    for (GameForm* form : { m_click_here_form, m_help_form }) {
        // Forms already hidden or on their way out are skipped, so repeated calls do not hide them
        // twice.
        if (form != nullptr && form->GetState() != GameForm::HIDDEN && form->GetState() != GameForm::DISAPPEARING)
            form->Hide();
    }
}

void GameLogic::UpdateTimedHint(float dt)
{
    m_hint_timer -= dt;
    // Exactly zero still waits; the hint can close only on an update that takes the timer below
    // it.
    if (m_hint_timer >= 0.0f)
        return;
    // If both forms have already gone, the hint ends without waiting for a press.
    if (IsHintShown() && !FreshPress())
        return;
    CloseOverlays();
    // CloseOverlays restores the state only from 28 or 29; this line does so from any other state
    // too.
    m_state = m_return_state;
}
