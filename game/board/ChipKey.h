#pragma once

#include "game/board/ChipItem.h"
#include "game/board/ChipModelGroup.h"

// A key on a chip: the crystal of the chip's colour, which appears after a short random
// delay, and the glint that now and then runs over it. A destroying hit sends the key to the
// panel; a double key sends one and keeps the chip.
class ChipKey final : public ChipItem
{
public:
    // The prototype: empty groups.
    ChipKey();
    ~ChipKey() override;

    void Update() override;
    // Nothing in pass 0, nor before the crystal has appeared.
    void Render(int pass) override;
    bool OnChipHit(bool marked, Chip* chip) override;
    void Refresh() override;
    void SetColour(const float rgba[4]) override;
    // Ignored while a glint is pending.
    void StartGlint(float delay) override;
    ChipItem* Clone(const int* attributes) override;

    const ChipModelGroup& GetKeyGroup() const { return m_key_group; }
    const ChipModelGroup& GetGlintGroup() const { return m_glint_group; }
    float GetAppearDelay() const { return m_appear_delay; }
    bool IsGlintPending() const { return m_glint_pending; }

private:
    explicit ChipKey(const int* attributes);
    // Colours without a crystal keep the group as it is.
    void CopyCrystal();

    ChipModelGroup m_key_group;
    ChipModelGroup m_glint_group;
    // Seconds; the crystal shows once it has run below 0.
    float m_appear_delay { 0.0f };
    float m_glint_delay { 0.0f };
    bool m_glint_pending { false };
};
