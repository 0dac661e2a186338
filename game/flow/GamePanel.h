#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector3.h"

// The in-game panel around the board and the scorekeeper of a level. So far it only keeps
// what the board reports to it: the score, the mana and a frame counter; the panel's windows
// come with the HUD.
class GamePanel final : public Singletone<GamePanel>
{
public:
    GamePanel() = default;
    ~GamePanel() override = default;

    // Once per frame of play.
    void Update(float dt);
    // The position is where a floating score will show.
    void AddScore(int points, const Vector3& position);
    // The colour and the position of the chip that paid it are not used.
    void AddMana(int colour, const Vector3& position, float amount);
    // A key flying from a chip to the panel; nothing yet.
    void CollectKey(int colour, float x, float y);
    // Nothing yet.
    void ShakeScreen();

    int m_score { 0 };
    float m_mana { 0.0f };
    // Lets chips that score in the same frame play their sound once.
    int m_frame_counter { 0 };
};
