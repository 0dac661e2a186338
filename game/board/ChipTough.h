#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipItem.h"

#include <memory>

class RenderObject;

// A tough shell around a chip. A hit breaks the shell and, unless the totem bomb struck, the
// chip stays.
class ChipTough final : public ChipItem
{
public:
    // The prototype, over the registry's model.
    ChipTough();
    ~ChipTough() override;

    void PlayAnimation(const std::string& name) override;
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void Update() override;
    void Render(int pass) override;
    bool OnChipHit(bool marked, Chip* chip) override;
    void Refresh() override;
    void SetColour(const float rgba[4]) override;
    ChipItem* Clone(const int* attributes) override;

private:
    ChipTough(const ChipTough& prototype, const int* attributes);

    std::unique_ptr<RenderObject> m_model;
    // Shared with the prototype.
    cResourcePtr<cSoundResource> m_sound;
};
