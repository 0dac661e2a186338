#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipItem.h"
#include "game/board/ChipModelGroup.h"

#include <array>

// What sets one bomb kind apart: its scenes, sounds and the shop upgrade it reads.
struct ChipBombKind {
    int bomb { 0 };
    int upgrade { 0 };
    std::array<const char*, 3> scenes {};
    const char* appear_sound { nullptr };
    const char* power_up_sound { nullptr };
};

// The common part of the three bomb layers: an animated model set chosen by the player's
// upgrade level, an appear sound when it turns on, and a detonation when its marked chip is
// destroyed, which leaves a copy of the layer playing "disappear" and starts the running
// explosion of the kind.
class ChipBombLayer : public ChipItem
{
public:
    static constexpr int kModelSets = 3;

    ~ChipBombLayer() override;

    void Update() override;
    void Render(int pass) override;
    void SetEnabled(const bool& enabled) override;
    bool IsBusy() override;
    bool OnChipHit(bool marked, Chip* chip) override;
    void StartDisappear() override;
    void SetColour(const float rgba[4]) override;

    // max(level - 2, 0) of the current profile's upgrade level.
    static int ModelSetIndex(int upgrade);
    int GetModelSetIndex() const { return m_set_index; }
    const ChipModelGroup& GetModelSet() const { return m_model_sets[static_cast<std::size_t>(m_set_index)]; }
    bool IsAppearing() const { return m_appearing; }
    bool IsDisappearing() const { return m_disappearing; }

protected:
    // The prototype: every set from the kind's scenes, the sounds.
    explicit ChipBombLayer(const ChipBombKind& kind);
    // A chip's own layer: the set in use copied from the prototype, the sounds shared.
    ChipBombLayer(const ChipBombLayer& prototype, const int* attributes);
    // The detached copy left on the board by a detonation: zeros, no sounds, the same set.
    struct Detached {
    };
    ChipBombLayer(const ChipBombLayer& detonating, Detached);

    // A copy of this kind in the given form.
    virtual ChipBombLayer* MakeDetached() const = 0;
    // The running explosion of the kind, from the chip at `position`.
    virtual void Explode(Chip& chip, const float position[2], float reach) = 0;

private:
    const ChipBombKind* m_kind { nullptr };
    std::array<ChipModelGroup, kModelSets> m_model_sets;
    int m_set_index { 0 };
    bool m_appearing { false };
    bool m_disappearing { false };
    cResourcePtr<cSoundResource> m_appear_sound;
    cResourcePtr<cSoundResource> m_power_up_sound;
};
