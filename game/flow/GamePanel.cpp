#include "game/flow/GamePanel.h"

void GamePanel::Update(float)
{
    ++m_frame_counter;
}

void GamePanel::AddScore(int points, const Vector3&)
{
    // Wraps like the unsigned sum it is instead of overflowing.
    m_score = static_cast<int>(static_cast<unsigned int>(m_score) + static_cast<unsigned int>(points));
}

void GamePanel::AddMana(int, const Vector3&, float amount)
{
    m_mana += amount;
}

void GamePanel::CollectKey(int, float, float)
{}

void GamePanel::ShakeScreen()
{}
