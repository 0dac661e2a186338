/*
 * Turns one level record into an edge of the board: a cubic curve between two cells, its reverse,
 * and a lightning strip along the curve. The constructor does all the geometry, and the strip
 * comes last because it is laid over the finished forward curve's points. Afterwards GetPath picks
 * the curve for a direction, while Light sets the flash time and enters the connection in the
 * manager's active list.
 */
#include "game/board/Connection.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderObject.h"
#include "engine/render/Vertex.h"
#include "game/board/Cell.h"
#include "game/board/CellManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/LevelData.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kCurveTolerance = 2.5f;
constexpr float kCurveRadius = 3.0f;
constexpr std::uint32_t kLightningMeshFlags = MESH_DYNAMIC | MESH_STRIP | MESH_PLAIN;

} // namespace

Connection::Connection(const ConnectionRecord& record, const cResourceObjectPtr<Shader>& shader)
    : m_cell_a(CellManager::Instance()->FindCell(record.cellA))
    , m_cell_b(CellManager::Instance()->FindCell(record.cellB))
    , m_unswappable(record.unswappable)
{
    const Vector3 a = m_cell_a->GetPosition();
    const Vector3 b = m_cell_b->GetPosition();
    // The record's offsets are relative to their own cells: a cell at (100, 50) with the offset
    // (20, 0) puts its inner control point at (120, 50).
    m_control_points[0] = a;
    m_control_points[1] = a + Vector3(record.offsetA);
    m_control_points[2] = b + Vector3(record.offsetB);
    m_control_points[3] = b;
    m_forward.AddCubicAdaptive(m_control_points[0], m_control_points[1], m_control_points[2], m_control_points[3],
        kCurveTolerance, kCurveRadius);
    m_reverse.CopyReversed(m_forward);
    m_length = m_forward.GetLength();
    BuildLightning(shader);
}

Connection::~Connection() = default;

const Path* Connection::GetPath(const Cell* from, const Cell* to) const
{
    if (from == m_cell_a && to == m_cell_b)
        return &m_forward;
    if (from == m_cell_b && to == m_cell_a)
        return &m_reverse;
    return nullptr;
}

void Connection::Light()
{
    // Set on every call, because AddActive ignores a connection that is already listed; for that
    // one, renewing the timer is the whole effect.
    m_flash_timer = GameLogicConfig::Instance()->m_lightning_time;
    ConnectionManager::Instance()->AddActive(this);
}

void Connection::BuildLightning(const cResourceObjectPtr<Shader>& shader)
{
    // A strip H wide along the curve; one column of the shader's grid spans its width and the
    // texture repeats every H units along it.
    const std::vector<Vector3>& points = m_forward.GetPoints();
    const auto n = static_cast<std::uint32_t>(points.size());
    // Each curve point gives two vertices, one on either side, and the strip uses them in order.
    // Five points make 10 vertices and 10 indices, which form 8 triangles.
    Mesh* mesh = new Mesh("connection_model", 2 * n, 2 * n, kLightningMeshFlags);
    std::vector<std::uint16_t> indices(2 * n);
    for (std::uint32_t i = 0; i < 2 * n; ++i)
        indices[i] = static_cast<std::uint16_t>(i);
    if (n > 0)
        mesh->GetIndexBuffer()->Write(0, 2 * n, 2, indices.data());

    m_lightning = std::make_unique<RenderObject>(cResourceObjectPtr<Mesh>(mesh), 0);
    m_lightning->SetShader(shader);

    const float height = GameLogicConfig::Instance()->m_lightning_height;
    // A shader without a grid reports 0 columns: it spans the strip once.
    const std::uint32_t columns = std::max<std::uint32_t>(1, m_lightning->GetShaderInstance().GetNetSize().columns);
    // With a grid of 4 columns u is 0.25, so the strip's width shows just the first column.
    const float u = 1.0f / static_cast<float>(columns);
    if (n > 0) {
        auto* vertices = static_cast<Vertex*>((*mesh->GetVertexBuffer())->Lock(0, 2 * n));
        float travelled = 0.0f;
        for (std::uint32_t j = 0; j < n; ++j) {
            const Vector3& p = points[j];
            if (j > 0)
                travelled += (p - points[j - 1]).Length();
            Vector3 d;
            // A point faces its successor; the last one has none and takes the direction of the
            // segment before it.
            if (j + 1 < n)
                d = points[j + 1] - p;
            else if (j > 0)
                d = p - points[j - 1];
            // The direction turned by a quarter in the board's plane, then scaled to half the
            // strip's height. For d = (10, 0) and a height of 8, q becomes (0, -4), so the two
            // vertices lie 4 below and 4 above the point.
            Vector3 q { d.y, -d.x, 0.0f };
            const float length = q.Length();
            // Neighbouring points that coincide give a length near zero, which must not be divided
            // by.
            if (length >= 0.00001f)
                q = q * (height / 2.0f / length);
            // A height of 0 (no "lightning_height") gives a strip of no width: v stays 0.
            const float v = height > 0.0f ? travelled / height : 0.0f;
            vertices[2 * j] = Vertex { p.x + q.x, p.y + q.y, p.z, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, u, v };
            vertices[2 * j + 1] = Vertex { p.x - q.x, p.y - q.y, p.z, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, v };
        }
        (*mesh->GetVertexBuffer())->Unlock();
    }
    m_lightning->UpdateBounds(m_world_matrix);
}
