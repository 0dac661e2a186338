/*
 * Turns a text description of a board into level data. Parse reads the whole text into a
 * Description first, so the order of its lines hardly matters; one of the Make functions then lays
 * out the lattice, and BuildLevelFromDescription numbers the cells, applies the marks and adds
 * roots, move lines and links. Cell indices tie these together: `index` maps a lattice slot to its
 * cell, and a hole has no entry there. Any failure returns false with a message and leaves the
 * caller's level untouched.
 */
#include "tools/LevelDescription.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

// Every board kind is reduced to the same three things: its lattice slots with their
// positions, the lattice lines along which links run, and the lines along which chips fall,
// each with the step from its first slot towards its root. Holes split both kinds of line
// into runs; the assembly then makes cells, roots, move lines, links and the connections they
// need, each connection once.

namespace {

constexpr float kDefaultSpacing = 56.0f;
// Chip colours a description may force; 0 keeps the chip's own.
constexpr char kLowestColour = '1';
constexpr char kHighestColour = '4';
// Shares the colour field with the digits 1 to 4 but lies outside their range, so no digit mark
// can produce it.
constexpr std::int32_t kStoneColour = 9;

using Coord = std::pair<int, int>;

// When closed, the last slot is also a neighbour of the first, as on a ring.
struct LatticeLine {
    std::vector<Coord> slots;
    bool closed { false };
};

struct FallLine {
    // From the root side towards the far end.
    std::vector<Coord> slots;
    // From the first slot of a run to the root above it.
    Vector2 towardsRoot;
};

enum class BoardKind {
    None,
    Grid,
    Hex,
    Ring,
};

// sizeA and sizeB depend on the board: columns and rows for a grid, rings and cells per ring for a
// ring. A hex board uses sizeA alone, as the number of steps from its centre to its rim.
struct Description {
    BoardKind kind { BoardKind::None };
    int sizeA { 0 };
    int sizeB { 0 };
    float spacing { kDefaultSpacing };
    std::set<Coord> holes;
    std::vector<std::pair<Coord, std::string>> marks;
    // Runs parallel to `marks`: entry i is the text line of mark i, kept for errors found only
    // once the board exists.
    std::vector<int> markLines;
    std::string form;
};

struct Lattice {
    // Slots in the order their cells are written.
    std::vector<Coord> slots;
    std::map<Coord, Vector2> positions;
    std::vector<LatticeLine> links;
    std::vector<FallLine> falls;
    // Ring neighbours are joined by arcs around this centre; everything else by straight lines.
    bool arcs { false };
};

Vector2 Add(const Vector2& a, const Vector2& b)
{
    return { a.x + b.x, a.y + b.y };
}

Vector2 Sub(const Vector2& a, const Vector2& b)
{
    return { a.x - b.x, a.y - b.y };
}

Vector2 Scale(const Vector2& v, float s)
{
    return { v.x * s, v.y * s };
}

// Centres the board on the origin with y up and row 0 at the top. Three columns 56 apart stand at
// -56, 0 and 56.
Lattice MakeGrid(const Description& d)
{
    Lattice lattice;
    const float left = -0.5f * static_cast<float>(d.sizeA - 1) * d.spacing;
    const float top = 0.5f * static_cast<float>(d.sizeB - 1) * d.spacing;
    for (int row = 0; row < d.sizeB; ++row) {
        LatticeLine line;
        for (int column = 0; column < d.sizeA; ++column) {
            const Coord c { column, row };
            lattice.slots.push_back(c);
            lattice.positions[c]
                = { left + static_cast<float>(column) * d.spacing, top - static_cast<float>(row) * d.spacing };
            line.slots.push_back(c);
        }
        lattice.links.push_back(line);
    }
    for (int column = 0; column < d.sizeA; ++column) {
        FallLine fall;
        // Row 0 is listed first in each column, so the root goes one spacing above it.
        fall.towardsRoot = { 0.0f, d.spacing };
        LatticeLine line;
        for (int row = 0; row < d.sizeB; ++row) {
            fall.slots.push_back({ column, row });
            line.slots.push_back({ column, row });
        }
        lattice.falls.push_back(fall);
        lattice.links.push_back(line);
    }
    return lattice;
}

// Columns q, rows r growing downwards; neighbours along r, along q (fixed r) and along the
// diagonal of fixed q + r are all one spacing apart.
Lattice MakeHex(const Description& d)
{
    Lattice lattice;
    const int n = d.sizeA;
    // The third condition cuts the square of q and r down to a hexagon: n = 1 leaves 7 slots of
    // the 9.
    const auto inside = [n](int q, int r) { return std::abs(q) <= n && std::abs(r) <= n && std::abs(q + r) <= n; };
    // Neighbouring columns are also half a spacing apart in height, so a sideways step of 0.866
    // spacing makes the distance between neighbours exactly one spacing.
    const float columnStep = d.spacing * std::numbers::sqrt3_v<float> * 0.5f;
    for (int q = -n; q <= n; ++q) {
        FallLine fall;
        fall.towardsRoot = { 0.0f, d.spacing };
        LatticeLine column;
        for (int r = -n; r <= n; ++r) {
            if (!inside(q, r)) {
                continue;
            }
            const Coord c { q, r };
            lattice.slots.push_back(c);
            lattice.positions[c] = { static_cast<float>(q) * columnStep,
                -(static_cast<float>(r) + 0.5f * static_cast<float>(q)) * d.spacing };
            fall.slots.push_back(c);
            column.slots.push_back(c);
        }
        lattice.falls.push_back(fall);
        lattice.links.push_back(column);
    }
    // One pass gives both other directions: `fixed` is r for the row and q + r for the diagonal.
    // Lines near the rim may hold too few slots for a match; they are dropped when links are made.
    for (int fixed = -n; fixed <= n; ++fixed) {
        LatticeLine row;
        LatticeLine diagonal;
        for (int q = -n; q <= n; ++q) {
            if (inside(q, fixed)) {
                row.slots.push_back({ q, fixed });
            }
            if (inside(q, fixed - q)) {
                diagonal.slots.push_back({ q, fixed - q });
            }
        }
        lattice.links.push_back(row);
        lattice.links.push_back(diagonal);
    }
    return lattice;
}

// Ring 0 is innermost and at least one spacing from the centre, with its cells at least one
// spacing apart; position 0 of every ring is at the top.
Lattice MakeRing(const Description& d)
{
    Lattice lattice;
    lattice.arcs = true;
    const int rings = d.sizeA;
    const int cells = d.sizeB;
    // The chord between neighbours, not the arc, must be a spacing, or their chips would overlap.
    const float inner
        = std::max(d.spacing, d.spacing / (2.0f * std::sin(std::numbers::pi_v<float> / static_cast<float>(cells))));
    for (int ring = 0; ring < rings; ++ring) {
        // `inner` is one spacing for up to 6 cells, where the chord is already long enough. With
        // 12 cells and a spacing of 56 it grows to about 108.
        const float radius = inner + static_cast<float>(ring) * d.spacing;
        LatticeLine line;
        line.closed = true;
        for (int j = 0; j < cells; ++j) {
            // Starts at the top and goes clockwise as j grows, since y points up.
            const float angle = std::numbers::pi_v<float> * 0.5f
                - 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(cells);
            const Coord c { ring, j };
            lattice.slots.push_back(c);
            lattice.positions[c] = { radius * std::cos(angle), radius * std::sin(angle) };
            line.slots.push_back(c);
        }
        lattice.links.push_back(line);
    }
    for (int j = 0; j < cells; ++j) {
        FallLine fall;
        LatticeLine spoke;
        // Listed from the outermost ring inwards, so chips fall towards the centre and the root
        // lies beyond the rim.
        for (int ring = rings - 1; ring >= 0; --ring) {
            fall.slots.push_back({ ring, j });
            spoke.slots.push_back({ ring, j });
        }
        const Vector2 outer = lattice.positions[fall.slots.front()];
        const float length = std::hypot(outer.x, outer.y);
        // The outward direction scaled to one spacing. The length cannot be zero, as each radius
        // is at least one spacing.
        fall.towardsRoot = Scale(outer, d.spacing / length);
        lattice.falls.push_back(fall);
        lattice.links.push_back(spoke);
    }
    return lattice;
}

// Marks add up over separate fields, so "k2i" gives a key, colour 2 and ice. Within one field the
// last mark wins, as in "13", which leaves colour 3. An unknown mark stops the loop with the
// earlier ones applied, so the caller must give up the level.
bool ApplyMarks(const std::string& marks, CellRecord& cell)
{
    for (const char mark : marks) {
        switch (mark) {
        case 'k':
            cell.key = 1;
            break;
        case 'K':
            cell.key = 2;
            break;
        case 'i':
            cell.ice = 1;
            break;
        case 't':
            cell.tough = 1;
            break;
        case 's':
            cell.color = kStoneColour;
            break;
        case 'b':
            cell.bomb = 1;
            break;
        case 'x':
            cell.bomb = 2;
            break;
        case 'd':
            cell.bomb = 3;
            break;
        default:
            if (mark < kLowestColour || mark > kHighestColour) {
                return false;
            }
            cell.color = mark - '0';
            break;
        }
    }
    return true;
}

// Returns false every time, so a caller can report and leave in one statement.
bool Fail(std::string& error, int line, const std::string& message)
{
    error = "line " + std::to_string(line) + ": " + message;
    return false;
}

bool Parse(const std::string& text, Description& d, std::string& error)
{
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Cuts off a comment. Without a '#', find gives npos and substr keeps the whole line.
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        bool ok = true;
        if (keyword == "board") {
            std::string kind;
            words >> kind;
            if (kind == "grid") {
                d.kind = BoardKind::Grid;
                ok = static_cast<bool>(words >> d.sizeA >> d.sizeB) && d.sizeA > 0 && d.sizeB > 0;
            } else if (kind == "hex") {
                d.kind = BoardKind::Hex;
                ok = static_cast<bool>(words >> d.sizeA) && d.sizeA > 0;
            } else if (kind == "ring") {
                d.kind = BoardKind::Ring;
                // Two cells on a ring would face each other across the centre, so a closed ring
                // needs at least three.
                ok = static_cast<bool>(words >> d.sizeA >> d.sizeB) && d.sizeA > 0 && d.sizeB >= 3;
            } else {
                return Fail(error, number, "unknown board \"" + kind + "\"");
            }
        } else if (keyword == "spacing") {
            ok = static_cast<bool>(words >> d.spacing) && d.spacing > 0.0f;
        } else if (keyword == "hole") {
            Coord c;
            ok = static_cast<bool>(words >> c.first >> c.second);
            // Stored before `ok` is looked at, which is harmless because a failed read makes Parse
            // return false and the Description is dropped.
            d.holes.insert(c);
        } else if (keyword == "at") {
            Coord c;
            std::string marks;
            ok = static_cast<bool>(words >> c.first >> c.second >> marks);
            d.marks.emplace_back(c, marks);
            d.markLines.push_back(number);
        } else if (keyword == "form") {
            ok = static_cast<bool>(words >> d.form);
        } else {
            return Fail(error, number, "unknown keyword \"" + keyword + "\"");
        }
        if (!ok) {
            return Fail(error, number, "cannot read \"" + raw + "\"");
        }
    }
    if (d.kind == BoardKind::None) {
        return Fail(error, number, "no board");
    }
    // Checked after the loop, because the hole lines may come before the board line.
    if (d.kind == BoardKind::Ring && !d.holes.empty()) {
        return Fail(error, number, "ring boards have no holes");
    }
    return true;
}

// Collects connections, each pair once whichever way round it is asked for.
class Connections
{
public:
    // Keeps references only, so the lattice and the level must outlive this object. The level may
    // still gain cells between calls.
    Connections(const Lattice& lattice, LevelData& level)
        : m_lattice(lattice)
        , m_level(level)
    {}

    void Join(std::int32_t a, std::int32_t b)
    {
        // The smaller index goes first in the key, so 3-7 and 7-3 are the same pair. The record
        // itself keeps the direction of the first request.
        if (!m_joined.insert({ std::min(a, b), std::max(a, b) }).second) {
            return;
        }
        const CellRecord& cellA = m_level.cells[static_cast<std::size_t>(a)];
        const CellRecord& cellB = m_level.cells[static_cast<std::size_t>(b)];
        const Vector2 pa { cellA.x, cellA.y };
        const Vector2 pb { cellB.x, cellB.y };
        ConnectionRecord connection;
        connection.cellA = a;
        connection.cellB = b;
        const float ra = std::hypot(pa.x, pa.y);
        const float rb = std::hypot(pb.x, pb.y);
        // Cells at equal distance from the centre are ring neighbours; those on a spoke differ by
        // one spacing and take the straight branch.
        if (m_lattice.arcs && std::fabs(ra - rb) < 0.01f && ra > 0.0f) {
            // A cubic close to the circle through both cells: the control points lie on the
            // tangents, 4/3 tan(angle / 4) of the radius out.
            const float angle = std::acos(std::clamp((pa.x * pb.x + pa.y * pb.y) / (ra * rb), -1.0f, 1.0f));
            // For four cells on a ring the angle is 90 degrees and the reach 0.552 of the radius,
            // so 30.9 at radius 56. The clamp above keeps rounding from pushing acos out of its
            // domain.
            const float reach = 4.0f / 3.0f * std::tan(angle / 4.0f) * ra;
            // The sign of the cross product is positive when b lies counterclockwise from a. It
            // turns both tangents so that the control points face each other along the shorter
            // arc.
            const float turn = pa.x * pb.y - pa.y * pb.x >= 0.0f ? 1.0f : -1.0f;
            connection.offsetA = Scale(Vector2 { -pa.y * turn, pa.x * turn }, reach / ra);
            connection.offsetB = Scale(Vector2 { pb.y * turn, -pb.x * turn }, reach / rb);
        } else {
            // Control points at the thirds of the segment give a straight cubic with even speed.
            // Each offset is relative to its own cell.
            connection.offsetA = Scale(Sub(pb, pa), 1.0f / 3.0f);
            connection.offsetB = Scale(Sub(pa, pb), 1.0f / 3.0f);
        }
        m_level.connections.push_back(connection);
    }

    void JoinAlong(const CellIndexList& list)
    {
        // Written as i + 1 < size because size - 1 would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            Join(list[i], list[i + 1]);
        }
    }

private:
    const Lattice& m_lattice;
    LevelData& m_level;
    std::set<std::pair<std::int32_t, std::int32_t>> m_joined;
};

// Runs of cells along a lattice line, split at holes.
std::vector<std::vector<std::size_t>> Runs(const std::vector<Coord>& slots, const std::map<Coord, std::int32_t>& index)
{
    // Holds positions within `slots`, not cell indices. Each hole opens a new run: slots 0 to 4
    // with a hole at 2 give {0, 1} and {3, 4}.
    std::vector<std::vector<std::size_t>> runs(1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (index.count(slots[i]) == 0) {
            runs.emplace_back();
        } else {
            runs.back().push_back(i);
        }
    }
    // A hole at either end, or two side by side, leaves an empty run. Removing those is what lets
    // callers use run.front().
    std::erase_if(runs, [](const std::vector<std::size_t>& run) { return run.empty(); });
    return runs;
}

} // namespace

bool BuildLevelFromDescription(const std::string& text, LevelData& out, std::string& error)
{
    Description d;
    if (!Parse(text, d, error)) {
        return false;
    }
    // Parse has already refused a missing board, so the last branch can only be a ring.
    const Lattice lattice = d.kind == BoardKind::Grid ? MakeGrid(d)
        : d.kind == BoardKind::Hex                    ? MakeHex(d)
                                                      : MakeRing(d);

    LevelData level;
    level.pathFormName = d.form;
    // Only playable slots get an entry. Roots are added later without one, so a link can never
    // contain a root.
    std::map<Coord, std::int32_t> index;
    for (const Coord& c : lattice.slots) {
        if (d.holes.count(c) != 0) {
            continue;
        }
        index[c] = static_cast<std::int32_t>(level.cells.size());
        const Vector2& p = lattice.positions.at(c);
        CellRecord cell;
        cell.x = p.x;
        cell.y = p.y;
        level.cells.push_back(cell);
    }
    for (const Coord& hole : d.holes) {
        if (lattice.positions.count(hole) == 0) {
            return Fail(error, 0,
                "hole " + std::to_string(hole.first) + " " + std::to_string(hole.second) + " is off the board");
        }
    }
    for (std::size_t i = 0; i < d.marks.size(); ++i) {
        const auto& [c, marks] = d.marks[i];
        const auto found = index.find(c);
        // Not found means either off the board or a hole, since holes were skipped when the index
        // was filled.
        if (found == index.end()) {
            return Fail(
                error, d.markLines[i], "no cell at " + std::to_string(c.first) + " " + std::to_string(c.second));
        }
        if (!ApplyMarks(marks, level.cells[static_cast<std::size_t>(found->second)])) {
            return Fail(error, d.markLines[i], "unknown mark in \"" + marks + "\"");
        }
    }

    Connections connections(lattice, level);
    // Each run gets its own root, so chips also enter below a hole. In a column of five with a
    // hole at row 2, the second run starts at row 3 and its root lies where row 2 would have been.
    for (const FallLine& fall : lattice.falls) {
        for (const std::vector<std::size_t>& run : Runs(fall.slots, index)) {
            CellRecord root;
            root.kind = kCellNotPlayable;
            const Vector2 top = Add(lattice.positions.at(fall.slots[run.front()]), fall.towardsRoot);
            root.x = top.x;
            root.y = top.y;
            // The size before push_back is the index the root is about to get. The root must be
            // stored before JoinAlong, which reads its position.
            CellIndexList line { static_cast<std::int32_t>(level.cells.size()) };
            level.cells.push_back(root);
            for (const std::size_t slot : run) {
                line.push_back(index.at(fall.slots[slot]));
            }
            // Has to come before the move below, which gives the list away.
            connections.JoinAlong(line);
            level.moveLines.push_back(std::move(line));
        }
    }
    for (const LatticeLine& lattices : lattice.links) {
        for (const std::vector<std::size_t>& run : Runs(lattices.slots, index)) {
            CellIndexList link;
            for (const std::size_t slot : run) {
                link.push_back(index.at(lattices.slots[slot]));
            }
            // A ring counts as closed only if no slot is missing; a broken one would be treated as
            // open runs.
            const bool closed = lattices.closed && run.size() == lattices.slots.size();
            if (closed) {
                // Repeating the first cell at the end makes JoinAlong connect the last cell back
                // to it. A ring of 3 gives a link of 4 entries.
                link.push_back(link.front());
            } else if (link.size() < 3) {
                continue; // too short to ever hold a match
            }
            // Columns and spokes were already joined as move lines, so those pairs are skipped
            // here and only new neighbours get a connection.
            connections.JoinAlong(link);
            level.links.push_back(std::move(link));
        }
    }

    if (std::none_of(level.cells.begin(), level.cells.end(), [](const CellRecord& cell) { return cell.key != 0; })) {
        error = "the level has no key, so it could never be won";
        return false;
    }
    // The level is handed over only after the last check has passed.
    out = std::move(level);
    return true;
}
