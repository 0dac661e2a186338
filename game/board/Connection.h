#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourceObjectPtr.h"
#include "game/board/Path.h"

#include <memory>

class Cell;
class RenderObject;
class Shader;
struct ConnectionRecord;

// An edge of the board between two cells: the curve swapped chips travel along (both ways),
// and a strip of lightning along that curve that flashes when the chips along it match.
// Owned by ConnectionManager.
class Connection
{
public:
    // The record's cells must exist in the cell manager.
    Connection(const ConnectionRecord& record, const cResourceObjectPtr<Shader>& shader);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Joins(const Cell* cell) const { return cell == m_cell_a || cell == m_cell_b; }
    Cell* Other(const Cell* cell) const { return cell == m_cell_a ? m_cell_b : m_cell_a; }
    // A for 0, B for 1.
    Cell* GetCell(int index) const { return index == 0 ? m_cell_a : m_cell_b; }
    // The forward path from A to B, the reverse from B to A, null for any other pair.
    const Path* GetPath(const Cell* from, const Cell* to) const;
    int IsUnswappable() const { return m_unswappable; }
    float GetLength() const { return m_length; }
    // Flashes for "lightning_time" seconds; lighting a flashing connection restarts the time.
    void Light();

    // Seconds of flash left; the manager counts them down.
    float m_flash_timer { 0.0f };

    RenderObject& GetLightning() { return *m_lightning; }
    const Matrix4& GetWorldMatrix() const { return m_world_matrix; }

private:
    void BuildLightning(const cResourceObjectPtr<Shader>& shader);

    float m_length { 0.0f };
    Path m_forward;
    Path m_reverse;
    Cell* m_cell_a { nullptr };
    Cell* m_cell_b { nullptr };
    Vector3 m_control_points[4];
    int m_unswappable { 0 };
    std::unique_ptr<RenderObject> m_lightning;
    Matrix4 m_world_matrix;
};
