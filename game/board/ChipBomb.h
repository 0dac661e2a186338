#pragma once

#include "game/board/ChipItem.h"

#include <array>
#include <memory>

// The bomb on a chip, a container of the bomb kinds indexed by the bomb attribute (index 0 is
// no bomb and stays empty). It shows and forwards to the kind the attribute names; a kind
// without a layer shows nothing and takes no hit.
class ChipBomb final : public ChipItem
{
public:
    static constexpr int kVariantCount = 4;

    // The prototype, with the prototypes of the kinds.
    ChipBomb();
    ~ChipBomb() override;

    void Update() override;
    void Render(int pass) override;
    // Every kind is enabled exactly when it is the current one, whatever the value.
    void SetEnabled(const bool& enabled) override;
    bool IsBusy() override;
    bool OnChipHit(bool marked, Chip* chip) override;
    void Refresh() override;
    void SetColour(const float rgba[4]) override;
    void Reset() override;
    ChipItem* Clone(const int* attributes) override;

    // Null when the bomb attribute names no kind with a layer.
    ChipItem* GetCurrentVariant() const { return m_current_variant; }

private:
    ChipBomb(const ChipBomb& prototype, const int* attributes);

    std::array<std::unique_ptr<ChipItem>, kVariantCount> m_variants;
    ChipItem* m_current_variant { nullptr };
};
