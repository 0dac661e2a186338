#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/ChipState.h"

#include <array>

class Profile;

// A scored chip waits (a matched one while its run's lightning shows), then takes the hit:
// its layers may absorb it, the runs it collected may turn it into a bomb, it pays mana, and
// a chip still marked afterwards bursts and leaves the board.
class ChipScore final : public ChipState
{
public:
    // Which of the two score sounds.
    static constexpr int kSoundKeyless = 0;
    static constexpr int kSoundKey = 1;

    ChipScore(Chip* chip, ChipState* defaultState);

    void Enter() override;
    // Applies the hit a second time, which a chip no longer marked takes as nothing but mana.
    void Leave() override;
    ChipState* Update() override;
    int GetId() const override;
    // Takes the current profile afresh.
    void Cancel() override;

    // The bomb kind a chip turns into from the runs it collected (total of spans, number of
    // runs) with the profile's upgrades; 0 for none.
    static int BombFromRuns(int total, int runs, const Profile* profile);

private:
    void Apply();
    void PlayScoreSound(int sound);

    float m_delay { 0.0f };
    bool m_pending { false };
    // "chip_score_key" for chips without a key, "chip_score" for chips with one.
    std::array<cResourcePtr<cSoundResource>, 2> m_sounds;
    const Profile* m_profile { nullptr };
};
