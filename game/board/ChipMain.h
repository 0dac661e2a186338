#pragma once

#include "game/board/ChipItem.h"

#include <array>
#include <memory>

class RenderObject;

// The chip itself in its colour: the plain chip, or the key chip's base when it carries a
// key, and the highlight the idle wave glows with.
class ChipMain final : public ChipItem
{
public:
    // The prototype, over the registry's models.
    ChipMain();
    ~ChipMain() override;

    void PlayAnimation(const std::string& name) override;
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void Update() override;
    void Render(int pass) override;
    void RenderGlow(float intensity) override;
    void Refresh() override;
    float GetAnimationFrame() override;
    void SetColour(const float rgba[4]) override;
    ChipItem* Clone(const int* attributes) override;

    RenderObject* GetCurrentModel() const { return m_current_model; }

private:
    ChipMain(const ChipMain& prototype, const int* attributes);

    // [0] the plain chip, [1] the chip under a key.
    std::array<std::unique_ptr<RenderObject>, 2> m_models;
    RenderObject* m_current_model { nullptr };
    std::unique_ptr<RenderObject> m_highlight_model;
};
