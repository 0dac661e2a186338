#pragma once

#include "engine/core/BoundingBox.h"
#include "game/screens/MGCommon.h"

#include <array>
#include <vector>

// "minigame_0": a picture cut into 4 x 4 tiles is dealt out of order; two clicked tiles trade
// places, and a tile that reaches its home fades away. Solved when every tile is home.
class MGCollect final : public MGCommon
{
public:
    static constexpr int kTiles = 16;
    enum Phase : int { IDLE = 0, SWAPPING = 1, FADING = 2, SOLVED = 3, FINISHED = 4 };
    // Units a second a swapped tile travels.
    static constexpr float kSwapSpeed = 1000.0f;
    static constexpr float kFadeSeconds = 0.5f;
    // Squared distance in x and y below which a tile is home.
    static constexpr float kHomeDistance2 = 30.0f;

    MGCollect();
    ~MGCollect() override;

    bool Update() override;
    // Only while idle and working.
    bool HandleInput() override;
    // A new deal in which no tile is at home.
    void Show() override;
    void OnSolved() override;
    void OnTileClick(GUIWindow* frame);

    int GetPhase() const { return m_phase; }
    int GetTilesLeft() const { return m_tiles_left; }
    int GetFirst() const { return m_first; }
    // Where the tile's picture sits: the number of the tile whose home it is on.
    const std::array<int, kTiles>& GetDeal() const { return m_deal; }
    Vector3 GetHome(int tile) const { return m_homes[static_cast<std::size_t>(tile)].GetCenter(); }
    GUIWindow* GetFrame(int tile) const { return m_frames[static_cast<std::size_t>(tile)]; }

private:
    struct Fading {
        int tile { 0 };
        float timer { 0.0f };
    };

    void CheckHomes();
    void PlaceTile(int tile, const Vector3& point);
    int TileOf(const GUIWindow* frame) const;

    std::array<GUIWindow*, kTiles> m_pictures {};
    std::array<GUIWindow*, kTiles> m_frames {};
    std::array<GUIWindow*, kTiles> m_stones {};
    std::array<BoundingBox, kTiles> m_homes {};
    std::array<int, kTiles> m_deal {};
    bool m_complete { false };
    int m_first { -1 };
    int m_second { -1 };
    int m_phase { IDLE };
    bool m_check_requested { false };
    Vector3 m_swap_start;
    Vector3 m_swap_end;
    float m_swap_duration { 0.0f };
    float m_swap_timer { 0.0f };
    std::vector<Fading> m_fading;
    int m_tiles_left { 0 };
    cResourcePtr<cSoundResource> m_select_sound;
    cResourcePtr<cSoundResource> m_change_sound;
    cResourcePtr<cSoundResource> m_match_sound;
};
