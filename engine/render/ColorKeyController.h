#pragma once

#include "engine/core/Color.h"
#include "engine/render/MeshController.h"

#include <vector>

// One colour per stored frame, blended into the target's colour. Model files carry no colour
// keys, so a loaded controller has none and leaves its target's colour alone until someone
// gives it colours.
class ColorKeyController final : public MeshController
{
public:
    ColorKeyController() = default;

    void Update() override;
    void Apply() override;
    MeshController* Clone(RenderObject* owner) const override;

    std::vector<Color>& GetColors() { return m_colors; }
    const Color& GetColor() const { return m_color; }

private:
    ColorKeyController(const ColorKeyController&) = default;

    std::vector<Color> m_colors;
    Color m_color { 1.0f, 1.0f, 1.0f, 1.0f };
    bool m_has_color { false };
};
