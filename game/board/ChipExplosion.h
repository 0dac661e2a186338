#pragma once

// A running bomb explosion: it decides which chips it reaches and when, and draws nothing
// itself. The chip manager owns it and deletes it once Update reports the end.
class ChipExplosion
{
public:
    // Distances and the reach are in board units.
    ChipExplosion(const float centre[2], float reach);
    virtual ~ChipExplosion() = default;
    ChipExplosion(const ChipExplosion&) = delete;
    ChipExplosion& operator=(const ChipExplosion&) = delete;

    // One frame; false once the explosion is over.
    virtual bool Update() = 0;

protected:
    float m_reach { 0.0f };
    // How far the blast front has come.
    float m_progress { 0.0f };
    float m_centre[2] {};
};
