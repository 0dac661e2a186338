/*
 * Answers questions about matches over the whole board by asking the links. BuildLinks fills the
 * link list and an index from each cell to the links through it; questions about one cell use the
 * index, while counts over the board walk the list. A marking count leaves marks on the chips, and
 * ScoreMatchedChips then starts their scoring. The search for a possible move tries real swaps on
 * the board and undoes each one. The manager owns its links, but not the cells and connections
 * they refer to.
 */
#include "game/board/LinkManager.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/cParticlesResource.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/Connection.h"
#include "game/board/ConnectionManager.h"
#include "game/board/Link.h"
#include "game/board/ParticleManager.h"
#include "game/board/Path.h"

#include <algorithm>

namespace {

constexpr const char* kParentWindow = "particles_window";

// Any ice at all holds a chip in place, and a stone does not move even without ice.
bool IsMovable(const Chip* chip)
{
    return chip != nullptr && chip->GetAttribute(kChipIce) == 0 && chip->GetAttribute(kChipColour) != kChipStone;
}

} // namespace

LinkManager::LinkManager()
{
    m_sounds.emplace_back("audio\\game\\chip_score_key");
    m_sounds.emplace_back("audio\\game\\chip_score");
    if (GUIWindow* parent = GUIWindowManager::Instance()->GetWindow(kParentWindow))
        m_window = new GUIWindow(kWindowName, parent);
    else
        LOG_WARNING("LinkManager: no window %s; the cross lightning is not drawn", kParentWindow);
}

LinkManager::~LinkManager()
{
    DeleteLinks();
    // The window belongs to the tree, which the window manager deletes before the board.
    if (GUIWindowManager::Exists())
        delete m_window;
    m_window = nullptr;
}

// The passages hold raw pointers to the links, so both must go together.
void LinkManager::DeleteLinks()
{
    for (Link* link : m_links)
        delete link;
    m_links.clear();
    m_passages.clear();
}

const std::vector<LinkManager::Passage>& LinkManager::PassagesOf(const Cell* cell) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<Passage> kNone;
    const auto found = m_passages.find(cell);
    return found != m_passages.end() ? found->second : kNone;
}

void LinkManager::BuildLinks(const std::vector<std::vector<std::int32_t>>& links)
{
    DeleteLinks();
    m_links.reserve(links.size());
    for (const std::vector<std::int32_t>& indexes : links) {
        Link* link = new Link(indexes);
        m_links.push_back(link);
        const std::vector<Cell*>& cells = link->GetCells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // A closed link over cells 4, 5, 6, 4 gives three passages: entry 3 is found at 0
            // first, and a second passage for that cell would count the same run twice.
            if (link->IndexOf(cells[i]) == static_cast<std::int32_t>(i))
                m_passages[cells[i]].push_back({ link, static_cast<std::int32_t>(i) });
        }
    }
    m_hint_connection = nullptr;
}

std::int32_t LinkManager::CountMatches(bool mark)
{
    std::int32_t sum = 0;
    // Marks set through one link stay for the next: a marked chip is no longer a centre there
    // unless its cell was swapped, but it still extends crossing runs.
    for (Link* link : m_links)
        sum += link->CountMatches(mark);
    return sum;
}

std::int32_t LinkManager::CountMatchesAt(Cell* cell, bool mark)
{
    if (!cell->HasIdleChip() || !cell->IsPlayable())
        return 0;
    std::int32_t sum = 0;
    for (const Passage& passage : PassagesOf(cell))
        sum += passage.link->CountMatchesAtEntry(cell, passage.index, mark);
    return sum;
}

std::int32_t LinkManager::RunWithColour(const Cell* cell, std::int32_t colour) const
{
    for (const Passage& passage : PassagesOf(cell)) {
        // The first hit ends the search, so of spans 2 and 4 the one on the earlier link is
        // returned, not the longer.
        const std::int32_t span = passage.link->CountRunWithColourAtEntry(cell, passage.index, colour);
        if (span > 1)
            return span;
    }
    return 0;
}

void LinkManager::ScoreMatchedChips()
{
    for (Cell* cell : CellManager::Instance()->GetCells()) {
        Chip* chip = cell->GetChip();
        if (chip != nullptr && chip->IsMarked() && chip->GetStateId() != kChipStateScore)
            chip->StartScore();
    }
}

bool LinkManager::NoMoreMoves()
{
    m_hint_connection = nullptr;
    for (Connection* connection : ConnectionManager::Instance()->GetConnections()) {
        // Connections flagged 2 can be swapped by the player but are not offered as moves.
        if (connection->IsUnswappable() != 0)
            continue;
        Cell* a = connection->GetCell(0);
        Cell* b = connection->GetCell(1);
        if (!IsMovable(a->GetChip()) || !IsMovable(b->GetChip()))
            continue;
        // The swap has to be real because the links read chips through their cells. Counting
        // without marks leaves nothing but the swap to undo.
        a->SwapChips(b);
        // Links off both cells count nothing there, so only the links through them are asked.
        const auto matches = [this](Cell* cell) {
            for (const Passage& passage : PassagesOf(cell)) {
                if (passage.link->CountMatchesAtEntry(cell, passage.index, false) != 0)
                    return true;
            }
            return false;
        };
        if (matches(a) || matches(b))
            m_hint_connection = connection;
        // Undone before the result is looked at, so that the early return also leaves the chips
        // where they were.
        a->SwapChips(b);
        if (m_hint_connection != nullptr)
            return false;
    }
    return true;
}

Path* LinkManager::BuildLinkPath(const Link* link, std::int32_t index, std::int32_t direction) const
{
    auto* path = new Path(PathTrail::Record);
    const std::vector<Cell*>& cells = link->GetCells();
    const std::int32_t n = static_cast<std::int32_t>(cells.size());
    const ConnectionManager* connections = ConnectionManager::Instance();
    bool appended = false;
    // Each step adds the curve that leads to idx. With four cells and index 1, direction +1 adds
    // the curve 1 to 2 without its last point and 2 to 3 with it, so the joint between them is not
    // stored twice.
    for (std::int32_t idx = index + direction; idx >= 0 && idx < n; idx += direction) {
        const Cell* from = cells[static_cast<std::size_t>(idx - direction)];
        const Cell* to = cells[static_cast<std::size_t>(idx)];
        const Connection* connection = connections->Find(from, to);
        const Path* curve = connection != nullptr ? connection->GetPath(from, to) : nullptr;
        if (curve == nullptr || curve->GetPointCount() == 0)
            continue;
        const bool last = direction > 0 ? idx == n - 1 : idx == 0;
        path->AppendPath(*curve, last ? PathEnd::WithLast : PathEnd::WithoutLast);
        appended = true;
    }
    // Reached not just at the link's end but also when no step had a curve with points, so the
    // path of a valid entry still gets two points.
    if (!appended && index >= 0 && index < n) {
        const Vector3 at = cells[static_cast<std::size_t>(index)]->GetPosition();
        path->AddPoint(at);
        path->AddPoint(at);
    }
    return path;
}

void LinkManager::StartCrossLightning(const Chip* chip, std::vector<CrossLightning>& out, float reach, float factor)
{
    const ParticleSystem* source = ParticleManager::Instance()->GetResource(kLightningEffect)
        ? ParticleManager::Instance()->GetResource(kLightningEffect)->GetPayloadObject()
        : nullptr;
    for (const Link* link : m_links) {
        const std::int32_t entry = link->IndexOf(chip->GetCell());
        if (entry < 0)
            continue;
        CrossLightning record;
        record.link = link;
        record.window = m_window;
        record.paths[0].reset(BuildLinkPath(link, entry, +1));
        record.paths[1].reset(BuildLinkPath(link, entry, -1));
        // Only the forward path sets the duration, and every system of the record gets the same
        // one: length 300, reach 200 and factor 0.01 give 2.
        const float value = std::min(record.paths[0]->GetLength(), reach) * factor;
        // Without the effect's template the paths run undrawn.
        if (source != nullptr) {
            for (auto& system : record.systems) {
                system = std::make_unique<ParticleSystem>(*source);
                system->m_desc.duration = value;
                system->m_emitting = true;
                system->m_loop = false;
                if (m_window != nullptr)
                    m_window->GetVisual().AddModel(&system->GetRenderObject());
            }
        }
        // The window keeps the address of each render object. The systems are held by pointer, so
        // moving the record into the list does not move them.
        out.push_back(std::move(record));
    }
}
