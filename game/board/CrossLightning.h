#pragma once

#include "engine/render/ParticleSystem.h"
#include "game/board/Path.h"

#include <array>
#include <memory>

class GUIWindow;
class Link;

// The lightning of a cross bomb along one link through the bomb's cell: two paths from the
// bomb's cell, forward and backward along the link, and a particle system running along each.
// The systems are drawn as extra models of `window`; the owner takes them off it again.
struct CrossLightning {
    const Link* link { nullptr };
    GUIWindow* window { nullptr };
    std::array<std::unique_ptr<Path>, 2> paths;
    // Null where the effect's template is missing: the path still runs, nothing is drawn.
    std::array<std::unique_ptr<ParticleSystem>, 2> systems;
};
