#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipItem.h"

#include <memory>

class RenderObject;

// A sheet of ice over a chip: the chip can be neither selected nor swapped. A hit breaks the ice
// and, unless the totem bomb struck, the chip stays.
class ChipIce final : public ChipItem
{
public:
    // The prototype, over the registry's model.
    ChipIce();
    ~ChipIce() override;

    void Update() override;
    void Render(int pass) override;
    bool OnChipHit(bool marked, Chip* chip) override;
    void Refresh() override;
    void SetColour(const float rgba[4]) override;
    ChipItem* Clone(const int* attributes) override;

private:
    ChipIce(const ChipIce& prototype, const int* attributes);

    std::unique_ptr<RenderObject> m_model;
    // Shared with the prototype.
    cResourcePtr<cSoundResource> m_sound;
};
