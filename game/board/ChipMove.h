#pragma once

#include "engine/core/Vector2.h"
#include "game/board/ChipState.h"
#include "game/board/Path.h"

#include <memory>

// A fall or slide along a move line, accelerating from "chip_speed" by "chip_acceleration".
// A new chip stays invisible until it passes the path's first marker, its spawn point.
class ChipMove final : public ChipState
{
public:
    using ChipState::ChipState;

    // Takes ownership of the path. With `addMarkers`, markers at `from` and then at `to`.
    void Start(Path* path, const float cellPosition[2], const Vector2& from, const Vector2& to, bool addMarkers);
    void Leave() override;
    ChipState* Update() override;
    int GetId() const override;
    void Cancel() override;

    // Null when the chip is not moving.
    const Path* GetPath() const { return m_path.get(); }

private:
    std::unique_ptr<Path> m_path;
    float m_elapsed { 0.0f };
};
