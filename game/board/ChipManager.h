#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Singletone.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/Chip.h"
#include "game/board/ChipModelGroup.h"

#include <array>
#include <memory>
#include <vector>

class Cell;
class ChipBomb;
class ChipExplosion;
class ChipIce;
class ChipKey;
class ChipMain;
class ChipTough;
class Connection;
class Profile;
struct LevelRecord;

// How many of one extra (stones, keys, ice or tough layers) the board holds and the level
// allows. Chip::SetAttribute keeps the counts.
struct LayerCounter {
    int on_board { 0 };
    // Made in this level; rises with on_board and never falls.
    int total { 0 };
    int limit { 0 };
    // Keys only: the crystals bonus of the player's shop goods.
    int bonus { 0 };

    void Raise();
    // Never below 0.
    void Lower();
};

// Owns every chip of the board and what chips are made of: the layer prototypes, the crystal
// and glint groups, the chip box and the sounds chips use, all loaded once at construction.
// A level start builds a pool of chips, one per cell, plus the two ghost chips of the move
// hint; during play the move lines take chips from the pool, destroyed chips come back to it,
// and no chip is deleted until the next level.
class ChipManager final : public Singletone<ChipManager>
{
public:
    ChipManager();
    ~ChipManager() override;

    // Takes the current profile and the level's limits; chipCount is the level's cell count.
    void StartLevel(const LevelRecord& level, unsigned chipCount);
    // A chip of the colour on the cell at (x, y), with the cell's initial attributes or a
    // queued set or random extras; null, taking nothing, while spawning is off.
    Chip* SpawnChip(Cell* cell, const float position[2], const int& colour);
    // The last free chip of the pool; a new one when none is free.
    Chip* TakeChip();
    void Update();
    // Every visible pool chip, glowing where the idle wave passes.
    void RenderChips();
    // The running explosions of the bomb kinds; the reach is in board units.
    void AddSimpleExplosion(const float position[2], float reach);
    void AddCrossExplosion(const Chip* chip, float reach);
    void AddDiscardExplosion(int colour, const float position[2], float reach);
    // Every visible chip flies off and its attributes wait in the queue for the refill. Mode 2
    // and 3 turn stones into colours and drop tough and ice layers; mode 3 also gives one new
    // chip in ten a bomb the player has upgraded.
    void Reshuffle(int mode);
    // The ghosts slide over the connection's two places and back, showing only the colours.
    void ShowHint(const Connection& connection);
    void RenderHintChips();
    // A ring of glow sweeping over the board; a running wave is not restarted.
    void StartWave();
    // Each key crystal on the board glints at once.
    void StartGlints();
    void StopShake();
    // From every pool chip, free ones included.
    void RecomputeAllIdle();
    bool IsWaveActive() const { return m_wave_active; }
    const Vector3& GetWaveCentre() const { return m_wave_centre; }
    // For the totem bomb: only a visible, idle, unmarked chip; false otherwise.
    bool DestroyChip(Chip* chip);
    // The first idle chip on a cell whose attribute `index` equals (or, with `equal` false,
    // differs from) the value; null when none.
    Chip* FindChip(int index, int value, bool equal) const;
    // Deletes the pool and the ghosts.
    void Clear();

    // The percent chances of extras for a new chip with the counters as they stand.
    int StoneChance() const;
    int IceChance() const;
    int ToughChance() const;
    int KeyChance() const;

    // A fresh layer of slot 1 to 5 for a chip with those attributes.
    ChipItem* CloneLayer(int slot, const int* attributes) const;
    const ChipModelGroup& GetGlintGroup() const { return m_glint_group; }
    // Colour 0 to 4.
    const ChipModelGroup& GetCrystalGroup(int colour) const
    {
        return m_crystal_groups[static_cast<std::size_t>(colour)];
    }
    const BoundingBox& GetChipBox() const { return m_chip_box; }
    const std::vector<std::unique_ptr<Chip>>& GetPool() const { return m_pool; }
    const std::vector<int>& GetFreeList() const { return m_free_list; }
    Chip* GetGhost(int index) const { return m_ghosts[static_cast<std::size_t>(index)].get(); }

    LayerCounter m_stones;
    LayerCounter m_ice;
    LayerCounter m_tough;
    LayerCounter m_keys;
    // Set by the play screen while a level is shown; the move lines read it too.
    bool m_spawning_enabled { false };
    // Attribute sets of reshuffled chips waiting for new chips.
    std::vector<std::array<int, kChipAttributeCount>> m_reshuffle_queue;
    // Every chip in use is idle.
    bool m_all_idle { true };
    // Some chip flies off in a reshuffle.
    bool m_reshuffling { false };
    float m_wave_timer { 0.0f };
    Vector3 m_wave_centre;
    bool m_wave_active { false };
    // Bomb explosions; each is deleted once its update reports the end.
    std::vector<std::unique_ptr<ChipExplosion>> m_running_explosions;
    // The panel frame at which each score sound last played, so that chips scored together
    // play it once.
    std::array<int, 2> m_score_sound_frames { -1, -1 };

private:
    void DeleteChips();
    void AddExtras(Chip& chip);

    std::vector<cResourcePtr<cSoundResource>> m_preloaded_sounds;
    ChipModelGroup m_glint_group;
    std::array<ChipModelGroup, kChipColourCount> m_crystal_groups;
    std::unique_ptr<ChipMain> m_main_prototype;
    std::unique_ptr<ChipKey> m_key_prototype;
    std::unique_ptr<ChipIce> m_ice_prototype;
    std::unique_ptr<ChipTough> m_tough_prototype;
    std::unique_ptr<ChipBomb> m_bomb_prototype;
    BoundingBox m_chip_box;
    std::vector<std::unique_ptr<Chip>> m_pool;
    const Profile* m_profile { nullptr };
    std::vector<int> m_free_list;
    std::array<std::unique_ptr<Chip>, 2> m_ghosts;
};
