#pragma once

#include "game/screens/MGCommon.h"

#include <array>

// "minigame_4", a jigsaw of up to 7 x 7 pieces around the board: a piece dragged with the
// mouse and dropped close to its own slot fits and stays. The centre piece is in place from the
// start; a piece the layout lacks counts as placed. Solved when every piece is in place.
class MGPuzzle final : public MGCommon
{
public:
    static constexpr int kSide = 7;
    static constexpr int kPieces = kSide * kSide;
    static constexpr int kCentre = 24;
    // A piece dropped closer than this (in x and y) to its slot fits.
    static constexpr float kFitDistance = 8.0f;

    MGPuzzle();
    ~MGPuzzle() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    // Every piece back to its layout place and loose, but the centre.
    void Show() override;

    GUIWindow* GetPiece(int i) const { return m_pieces[static_cast<std::size_t>(i)]; }
    GUIWindow* GetSlot(int i) const { return m_slots[static_cast<std::size_t>(i)]; }
    GUIWindow* GetShadow(int i) const { return m_shadows[static_cast<std::size_t>(i)]; }
    bool IsPlaced(int i) const { return m_placed[static_cast<std::size_t>(i)]; }
    int GetPlacedCount() const { return m_placed_count; }
    GUIWindow* GetDragged() const { return m_dragged; }
    // min x, min y, max x, max y.
    const std::array<float, 4>& GetDragArea() const { return m_area; }

private:
    void PickUp();
    void Move();
    void Drop();
    int PieceOf(const GUIWindow* piece) const;

    std::array<GUIWindow*, kPieces> m_pieces {};
    std::array<GUIWindow*, kPieces> m_slots {};
    std::array<GUIWindow*, kPieces> m_shadows {};
    std::array<bool, kPieces> m_placed {};
    int m_placed_count { 0 };
    std::array<float, 4> m_area {};
    GUIWindow* m_dragged { nullptr };
    GUIWindow* m_dragged_shadow { nullptr };
    Vector3 m_anchor;
    cResourcePtr<cSoundResource> m_click_sound;
    cResourcePtr<cSoundResource> m_fit_sound;
    cResourcePtr<cSoundResource> m_release_sound;
};
