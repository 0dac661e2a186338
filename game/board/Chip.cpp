/*
 * Runs one playing piece: its attributes decide which layers are on, and its current state object
 * decides how it moves. SetAttribute changes a value and the chip manager's counters, and
 * RefreshItems later brings the layers in line, cloning a missing one from the manager. Update
 * advances the enabled layers and then the state, whose return value is the state for the next
 * call. A pooled chip goes through Place, the Start methods and RemoveFromBoard, and Update skips
 * it while it is free. The constructor already needs the chip manager, and Refresh also needs the
 * selector.
 */
#include "game/board/Chip.h"

#include "engine/core/cLog.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "game/board/Cell.h"
#include "game/board/ChipItem.h"
#include "game/board/ChipManager.h"
#include "game/board/ChipMove.h"
#include "game/board/ChipNone.h"
#include "game/board/ChipReshuffle.h"
#include "game/board/ChipScore.h"
#include "game/board/ChipSwap.h"
#include "game/board/ChipUnswap.h"
#include "game/board/Path.h"
#include "game/board/Selector.h"
#include "game/flow/GamePanel.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int kMainSlot = 1;
constexpr int kKeySlot = 2;

// The attribute that switches each layer slot on, in the order the layers refresh.
struct SlotAttribute {
    int slot;
    int attribute;
};
// Slot and attribute numbers differ, so the pairs are spelled out: tough is attribute 2 but slot
// 4, and key is attribute 1 but slot 2.
constexpr SlotAttribute kSlotAttributes[] {
    { 1, kChipColour },
    { 2, kChipKey },
    { 3, kChipIce },
    { 4, kChipTough },
    { 5, kChipBomb },
};

// Bomb, main, tough, ice, key: each layer draws in the pass of its own slot.
constexpr int kRenderOrder[] { 5, 1, 4, 3, 2 };
// The hit goes from the top layer down: bomb, tough, ice, key, main.
constexpr int kHitOrder[] { 5, 4, 3, 2, 1 };

constexpr float kGhostTint[4] { 1.0f, 1.0f, 1.0f, 0.5f };

// The counter an attribute keeps, or null.
LayerCounter* CounterOf(int index)
{
    ChipManager* chips = ChipManager::Instance();
    switch (index) {
    case kChipKey:
        return &chips->m_keys;
    case kChipTough:
        return &chips->m_tough;
    case kChipIce:
        return &chips->m_ice;
    // SetAttribute counts stones itself, and bombs have no counter.
    default:
        return nullptr;
    }
}

} // namespace

Chip::Chip(bool ghost)
    : m_ghost(ghost)
    , m_free(!ghost)
{
    // The idle state is built first because the other five states receive it. The raw pointer
    // stays valid after the move, which passes on ownership without relocating the object.
    auto none = std::make_unique<ChipNone>();
    ChipState* idle = none.get();
    m_states[kChipStateNone] = std::move(none);
    m_states[kChipStateSwap] = std::make_unique<ChipSwap>(this, idle);
    m_states[kChipStateUnswap] = std::make_unique<ChipUnswap>(this, idle);
    m_states[kChipStateMove] = std::make_unique<ChipMove>(this, idle);
    m_states[kChipStateScore] = std::make_unique<ChipScore>(this, idle);
    m_states[kChipStateReshuffle] = std::make_unique<ChipReshuffle>(this, idle);
    m_current_state = idle;
    m_box = ChipManager::Instance()->GetChipBox();
    RefreshItems();
}

Chip::~Chip()
{
    // The cell is cleared only while it still points back at this chip, so a cell that has taken
    // another chip keeps it.
    if (m_cell != nullptr && m_cell->GetChip() == this)
        m_cell->SetChip(nullptr);
}

void Chip::SetAnimationLoop(const std::string& name, bool loop)
{
    // Slot 0 is skipped because it stays empty. Layers that exist but are switched off get the
    // setting too.
    for (int slot = 1; slot < kLayerSlots; ++slot) {
        if (ChipItem* layer = GetLayer(slot))
            layer->SetAnimationLoop(name, loop);
    }
}

void Chip::PlayAnimation(const std::string& name)
{
    for (int slot = 1; slot < kLayerSlots; ++slot) {
        if (ChipItem* layer = GetLayer(slot))
            layer->PlayAnimation(name);
    }
}

void Chip::Place(const float position[2], const int& colour)
{
    m_cell = nullptr;
    m_destroy_reason = kDestroyMatched;
    m_marked = false;
    m_free = false;
    m_released = false;
    m_match_total = 0;
    // Written past the counters: a stone that left the board keeps counting.
    std::fill(std::begin(m_attributes), std::end(m_attributes), 0);
    // The old colour is 0 by now, so placing a stone, colour 9, raises the stone counter, while a
    // plain colour leaves it alone.
    SetAttribute(kChipColour, colour);
    Matrix4 transform;
    transform.MakeTranslation(Vector3 { position[0], position[1], 0.0f });
    SetTransform(transform);
    Refresh();
    m_visible = false;
    RefreshItems();
}

void Chip::SetAttribute(int index, int value)
{
    assert(index >= 0 && index < kChipAttributeCount);
    // The counters follow changes, not values: colour 3 to 9 raises the stone counter, 9 to 3
    // lowers it and 3 to 4 leaves it. A key going from 0 to 1 raises its counter, and writing the
    // same value again counts nothing.
    const int old = m_attributes[index];
    if (old != value) {
        if (index == kChipColour) {
            LayerCounter& stones = ChipManager::Instance()->m_stones;
            if (old == kChipStone)
                stones.Lower();
            else if (value == kChipStone)
                stones.Raise();
        } else if (LayerCounter* counter = CounterOf(index)) {
            if (old != 0)
                counter->Lower();
            else
                counter->Raise();
        }
    }
    m_attributes[index] = value;
}

void Chip::SetAttributes(const int values[kChipAttributeCount])
{
    // StartReshuffle clears the key without lowering its counter, so bringing the key back through
    // SetAttribute would count it twice.
    std::copy(values, values + kChipAttributeCount, m_attributes);
    Refresh();
}

void Chip::RefreshItems()
{
    for (const SlotAttribute& entry : kSlotAttributes) {
        std::unique_ptr<ChipItem>& layer = m_layers[static_cast<std::size_t>(entry.slot)];
        // The chip is always shown in its colour.
        const bool on = entry.slot == kMainSlot || m_attributes[entry.attribute] != 0;
        if (!on) {
            if (layer)
                layer->SetEnabled(false);
            continue;
        }
        if (!layer)
            layer.reset(ChipManager::Instance()->CloneLayer(entry.slot, m_attributes));
        // Refresh must come before the tint and the switch: a bomb layer picks its current kind
        // there, and both later calls act on that kind.
        layer->Refresh();
        if (m_ghost)
            layer->SetColour(kGhostTint);
        layer->SetEnabled(true);
    }
    m_box.SetTransform(m_transform);
}

void Chip::Refresh()
{
    RefreshItems();
    RefreshItems();
    Selector::Instance()->m_board_changed = true;
}

void Chip::SetVisible(bool visible)
{
    m_visible = visible;
    RefreshItems();
}

void Chip::SetTransform(const Matrix4& transform)
{
    m_transform = transform;
    m_box.SetTransform(m_transform);
}

Vector3 Chip::GetPosition() const
{
    return Vector3 { m_transform.m[12], m_transform.m[13], 0.0f };
}

void Chip::Update(bool run)
{
    if (!run || m_free)
        return;
    for (int slot = 1; slot < kLayerSlots; ++slot) {
        ChipItem* layer = GetLayer(slot);
        if (layer != nullptr && layer->IsEnabled())
            layer->Update();
    }
    m_current_state = m_current_state->Update();
}

int Chip::GetStateId() const
{
    // The states sit in the slots of their ids: the chip's own memory answers, without a
    // visit to the state object (the board asks of every chip every frame).
    for (int id = 0; id < kChipStateCount; ++id) {
        if (StateOf(id) == m_current_state)
            return id;
    }
    return m_current_state->GetId();
}

ChipMove* Chip::MoveState() const
{
    return static_cast<ChipMove*>(StateOf(kChipStateMove));
}

void Chip::StartSwap(const Path& curve)
{
    auto* swap = static_cast<ChipSwap*>(StateOf(kChipStateSwap));
    m_current_state = swap;
    swap->Start(curve);
}

void Chip::StartUnswap(const Path& curve)
{
    const int state = GetStateId();
    if (state == kChipStateScore || state == kChipStateMove)
        return;
    auto* unswap = static_cast<ChipUnswap*>(StateOf(kChipStateUnswap));
    m_current_state = unswap;
    unswap->Start(curve);
}

void Chip::StartMove(Path* path, const float cellPosition[2], const Vector2& from, const Vector2& to, bool addMarkers)
{
    if (GetStateId() == kChipStateReshuffle) {
        // The path already belongs to the chip, so a refused move has to delete it here or it
        // would leak.
        delete path;
        return;
    }
    ChipMove* move = MoveState();
    m_current_state = move;
    move->Start(path, cellPosition, from, to, addMarkers);
}

void Chip::StartScore()
{
    m_current_state = StateOf(kChipStateScore);
    m_current_state->Enter();
    // The highest case wins and nothing is added up: a chip with both ice and a key pays 1000, one
    // with only a key 100, and a plain chip 10.
    int points = 10;
    if (m_attributes[kChipIce] != 0 || m_attributes[kChipColour] == kChipStone || m_attributes[kChipTough] == 1)
        points = 1000;
    else if (m_attributes[kChipKey] != 0)
        points = 100;
    GamePanel::Instance()->AddScore(points, GetPosition());
}

void Chip::StartReshuffle()
{
    if (m_free) {
        LOG_INFO("Try reshuffle free item");
        return;
    }
    // Past the counter: the key stays counted while its set waits in the reshuffle queue.
    m_attributes[kChipKey] = 0;
    m_current_state = StateOf(kChipStateReshuffle);
    m_current_state->Enter();
}

bool Chip::HasPassedMoveTarget() const
{
    const Path* path = MoveState()->GetPath();
    if (path == nullptr)
        return true;
    // A path given without markers has nothing to wait for.
    const std::vector<PathMarker>& markers = path->GetMarkers();
    // With two or more markers the second one, index 1, decides alone.
    return markers.size() < 2 || markers[1].passed;
}

void Chip::RemoveFromBoard()
{
    // Update ignores the chip from here on, until Place clears the flag.
    m_free = true;
    if (m_cell != nullptr) {
        m_cell->SetChip(nullptr);
        m_cell = nullptr;
    }
    for (const auto& state : m_states)
        state->Cancel();
    for (int slot = 1; slot < kLayerSlots; ++slot) {
        if (ChipItem* layer = GetLayer(slot))
            layer->Reset();
    }
    // A key cleared by StartReshuffle reads 0 here, so its counter stays as it is.
    if (m_attributes[kChipKey] != 0)
        ChipManager::Instance()->m_keys.Lower();
    m_attributes[kChipKey] = 0;
    // Place does not touch the state, so the idle state must be restored here for the chip's next
    // use.
    m_current_state = StateOf(kChipStateNone);
    m_visible = false;
    // The key is zeroed before this call so that its layer is switched off with it.
    RefreshItems();
    m_released = true;
}

bool Chip::HitItems()
{
    // The call below stands left of the || so that each enabled layer is hit even after an earlier
    // one has returned true.
    bool used = false;
    for (const int slot : kHitOrder) {
        ChipItem* layer = GetLayer(slot);
        // An upper layer may have unmarked the chip.
        if (layer != nullptr && layer->IsEnabled())
            used = layer->OnChipHit(m_marked, this) || used;
    }
    return used;
}

void Chip::AddMatchRun(const Link* link, int span)
{
    // The total grows by each span, but a link is listed once. A run of three chips adds 2 and a
    // crossing run of four adds 3, which gives 5.
    m_match_total += span;
    if (std::find(m_match_runs.begin(), m_match_runs.end(), link) == m_match_runs.end())
        m_match_runs.push_back(link);
}

void Chip::ClearMatchRuns()
{
    m_match_total = 0;
    m_match_runs.clear();
}

void Chip::Render()
{
    // The layers share this one world transform, so it has to be set before the first of them
    // draws.
    RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(m_transform);
    for (const int slot : kRenderOrder) {
        ChipItem* layer = GetLayer(slot);
        if (layer != nullptr && layer->IsEnabled())
            layer->Render(slot);
    }
}

void Chip::RenderGlow(float intensity)
{
    if (ChipItem* main = GetLayer(kMainSlot))
        main->RenderGlow(intensity);
}

bool Chip::StartGlint(float delay)
{
    ChipItem* key = GetLayer(kKeySlot);
    // A key layer stays allocated after its key is gone, so it must also be switched on to count.
    if (key == nullptr || !key->IsEnabled())
        return false;
    key->StartGlint(delay);
    return true;
}

float Chip::GetMainAnimationFrame() const
{
    ChipItem* main = GetLayer(kMainSlot);
    return main != nullptr ? main->GetAnimationFrame() : 0.0f;
}
