#pragma once

#include "engine/core/Singletone.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/CrossLightning.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Cell;
class Chip;
class Connection;
class GUIWindow;
class Link;
class Path;

// The board's links and every question about matches: does a cell make a run, mark and count
// all runs, score the marked chips, is any swap left that would match (and which, for the
// hint), would a colour match at a cell (for the refill), and the lightning paths of a cross
// bomb along the links.
class LinkManager final : public Singletone<LinkManager>
{
public:
    static constexpr const char* kWindowName = "link_manager_particle_window";
    // The particle effect the cross lightning copies.
    static constexpr int kLightningEffect = 3;

    LinkManager();
    ~LinkManager() override;

    // Replaces the links, one per list of cell indexes, and forgets the hint.
    void BuildLinks(const std::vector<std::vector<std::int32_t>>& links);
    // Non-zero when some run of three exists.
    std::int32_t CountMatches(bool mark);
    // 0 for a cell without an idle chip or one that is not playable. The counted marks are
    // left as they are.
    std::int32_t CountMatchesAt(Cell* cell, bool mark);
    // The first span above 1 any link gives a chip of the colour at the cell, 0 when none.
    std::int32_t RunWithColour(const Cell* cell, std::int32_t colour) const;
    // Every marked chip not yet scoring starts its score, in the cell manager's order.
    void ScoreMatchedChips();
    // Tries every swappable connection of flag 0 whose chips may move; the first that would
    // match becomes the hint connection.
    bool NoMoreMoves();
    Connection* GetHintConnection() const { return m_hint_connection; }
    // The path from entry `index` to the link's end in `direction` (+1 or -1), without wrapping;
    // two points at the cell, of length 0, when the entry is at that end. The caller owns it.
    Path* BuildLinkPath(const Link* link, std::int32_t index, std::int32_t direction) const;
    // One record per link through the chip's cell, with the particle systems on and their
    // duration min(forward length, reach) x factor.
    void StartCrossLightning(const Chip* chip, std::vector<CrossLightning>& out, float reach, float factor);

    const std::vector<Link*>& GetLinks() const { return m_links; }
    GUIWindow* GetWindow() const { return m_window; }

private:
    // A link through a cell and the cell's first entry on it.
    struct Passage {
        Link* link { nullptr };
        std::int32_t index { 0 };
    };

    void DeleteLinks();
    // The links through the cell, in link order; empty for a cell on none.
    const std::vector<Passage>& PassagesOf(const Cell* cell) const;

    std::vector<cResourcePtr<cSoundResource>> m_sounds;
    Connection* m_hint_connection { nullptr };
    // Lives in the window tree under the particle layer.
    GUIWindow* m_window { nullptr };
    std::vector<Link*> m_links;
    // Every question about one cell asks only the links through it.
    std::unordered_map<const Cell*, std::vector<Passage>> m_passages;
};
