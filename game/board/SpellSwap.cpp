/*
 * Lets the player mark two cells, flies two groups of fireballs to them and then exchanges their
 * chips. Activate resets the choice, OnClick fills the first and second cell, and the second pick
 * starts the cast by itself. OnWorking releases the fireballs, Update moves them, and Apply does
 * the exchange. The cells are held as pointers throughout, so Apply checks the chips in them again
 * before touching anything.
 */
#include "game/board/SpellSwap.h"

#include "engine/gui/GUIWindow.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/Path.h"
#include "game/board/Selector.h"
#include "game/board/SpellForm.h"

namespace {

constexpr int kTotem = 3;
constexpr int kAnyChipAllowance = 3;
// Where the chip markers wait, off the screen.
const Vector3 kParked { -400.0f, -400.0f, -400.0f };

// Grade 0 turns down tough chips and chips with a key, grade 1 only tough ones, grade 2 neither.
bool Refuses(const Chip* chip, int grade)
{
    return (chip->GetAttribute(kChipTough) != 0 && grade < 2) || (chip->GetAttribute(kChipKey) != 0 && grade < 1);
}

} // namespace

SpellSwap::SpellSwap(Selector* selector)
    : Spell("god_3", "audio\\game\\totem_swap", kTotem, selector)
    , m_select_sound("audio\\game\\totem_swap_select")
{
    m_chip1 = Collect("chip1");
    m_chip2 = Collect("chip2");
    m_fireball1 = Collect("fireball1");
    m_fireball2 = Collect("fireball2");
    // The layout positions are kept here because Start moves these windows, and the flight needs
    // the original starting points.
    m_fireball1_starts = StartPositions(m_fireball1);
    m_fireball2_starts = StartPositions(m_fireball2);
}

void SpellSwap::ShowWindows(const std::vector<GUIWindow*>& windows, bool shown)
{
    for (GUIWindow* window : windows)
        window->SetVisible(shown);
}

// Takes a marker from its appear animation to its working one. The switch waits until appear is
// still the current animation but has stopped playing, so repeated calls do not restart a marker
// that has moved on. Windows without a model, or without a working range, are left as they are.
void SpellSwap::ContinueMarkers(
    const std::vector<GUIWindow*>& windows, const std::string& appear, const std::string& working)
{
    for (GUIWindow* window : windows) {
        RenderObject* model = window->GetVisual().GetModel();
        if (model == nullptr)
            continue;
        AnimationController& animation = model->m_animation;
        if (animation.m_current_name != appear || animation.m_playing != 0)
            continue;
        if (animation.m_ranges.count(working) != 0) {
            animation.SetAnimation(working);
            animation.Play();
        }
    }
}

void SpellSwap::Activate()
{
    Spell::Activate();
    ShowWindows(m_chip1, false);
    ShowWindows(m_chip2, false);
    PlaceWindows(m_chip1, kParked);
    PlaceWindows(m_chip2, kParked);
    // The form stands in its first pose while the player picks the two chips.
    m_form->SetState(GameFramework::GameForm::HIDDEN);
    m_form->SetVisible(true);
    m_form->PlayAnimation("appear");
    m_form->StopAnimations();
    m_form->Update();
    // The wait for the second pick has no fixed length, so the markers' working animations must
    // loop.
    m_form->SetAnimationLoop("chip_1_working", true);
    m_form->SetAnimationLoop("chip_2_working", true);
    m_first_cell = nullptr;
    m_second_cell = nullptr;
    m_casting = false;
    m_done = false;
}

// A pressed chip that the grade allows is taken directly; otherwise the selector is asked for a
// target. The result becomes the first pick, cancels it when it is the same cell, or completes the
// pair. False means that the press changed no pick, as it does during and after a cast.
bool SpellSwap::OnClick(Cell* cell)
{
    if (m_casting || m_done)
        return false;
    const int grade = GetGrade();
    Cell* chosen = nullptr;
    if (cell != nullptr && cell->GetChip() != nullptr && !Refuses(cell->GetChip(), grade)) {
        chosen = cell;
    } else {
        if (cell != nullptr && cell->GetChip() != nullptr)
            m_hint_kind = kSwapRefusedHint;
        chosen = m_selector->FindSpellTarget(grade);
        if (chosen != nullptr && grade < 2 && chosen->GetChip()->GetAttribute(kChipKey) != 0) {
            m_hint_kind = kSwapRefusedHint;
            chosen = nullptr;
        }
        // Nothing can be taken at this grade. If the widest allowance still finds a cell, the
        // grade is the reason, and the hint says so.
        if (chosen == nullptr) {
            if (m_selector->FindSpellTarget(kAnyChipAllowance) != nullptr)
                m_hint_kind = kSwapRefusedHint;
            return false;
        }
    }
    if (m_first_cell == nullptr) {
        m_first_cell = chosen;
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_select_sound, SoundLoop::Once);
        m_target1 = chosen->GetPosition();
        PlaceWindows(m_chip1, m_target1);
        ShowWindows(m_chip1, true);
        m_form->PlayAnimation("chip_1_appear");
    } else if (chosen == m_first_cell) {
        m_form->PlayAnimation("chip_1_disappear");
        ShowWindows(m_chip1, false);
        m_first_cell = nullptr;
    } else {
        m_second_cell = chosen;
        m_target2 = chosen->GetPosition();
        PlaceWindows(m_chip2, m_target2);
        ShowWindows(m_chip2, true);
        m_form->PlayAnimation("chip_2_appear");
        Start();
    }
    return true;
}

// Not a pure test: it also moves the first marker on to its working animation while the second
// pick is awaited.
bool SpellSwap::CanCast()
{
    if (m_first_cell != nullptr)
        ContinueMarkers(m_chip1, "chip_1_appear", "chip_1_working");
    return m_second_cell != nullptr && m_second_cell != m_first_cell;
}

void SpellSwap::Start()
{
    Spell::Start();
    PlaceWindows(m_fireball1, Vector3 {});
    PlaceWindows(m_fireball2, Vector3 {});
    // The targets are read again from the cells, so the fireballs head for where the cells are
    // when the cast starts.
    if (m_first_cell != nullptr)
        m_target1 = m_first_cell->GetPosition();
    if (m_second_cell != nullptr)
        m_target2 = m_second_cell->GetPosition();
    m_flying = false;
}

void SpellSwap::OnWorking()
{
    m_flying = true;
}

void SpellSwap::Update()
{
    Spell::Update();
    ContinueMarkers(m_chip1, "chip_1_appear", "chip_1_working");
    ContinueMarkers(m_chip2, "chip_2_appear", "chip_2_working");
    if (m_flying) {
        FlyWindows(m_fireball1, m_fireball1_starts, m_target1);
        FlyWindows(m_fireball2, m_fireball2_starts, m_target2);
    }
}

void SpellSwap::Apply()
{
    Cell* first = m_first_cell;
    Cell* second = m_second_cell;
    m_first_cell = nullptr;
    // Chips and explosions run on while the spell is cast: a chip that has gone or is busy by
    // now is not swapped.
    if (first == nullptr || second == nullptr || !first->HasIdleChip() || !second->HasIdleChip())
        return;
    first->SwapChips(second);
    m_selector->AddPendingSwap({ first, second });
    // After SwapChips the first cell holds the chip that came from the second, so that chip has to
    // travel from the second cell to the first. With the cells at x 0 and 60, the first cell gets
    // the path from 60 to 0 and the second the path from 0 to 60.
    Path forward;
    forward.AddLine(first->GetPosition(), second->GetPosition());
    Path back;
    back.AddLine(second->GetPosition(), first->GetPosition());
    first->StartSwapAlong(&back, second, &forward);
}
