#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameMenuBase.h"

#include <array>

// The results of a won level. The stage flow sets the level's results as properties ("score",
// "user_time", "level_time", "medal", "coins", "bonus", "level_id") and shows it; Show books
// the time and mana bonuses, the score, the coins and the level's record, and the screen then
// counts them up in eight animated stages. A click skips to the end; "back_to_game" hides it.
class CompleteScreen final : public GameFramework::GameMenuBase
{
public:
    static constexpr float kBonusScale = 5000.0f;

    CompleteScreen();
    ~CompleteScreen() override;

    bool Update() override;
    bool HandleInput() override;
    void Show() override;

    int GetRevealStage() const { return m_reveal_stage; }
    float GetTimeBonus() const { return m_time_bonus; }
    float GetManaBonus() const { return m_mana_bonus; }

private:
    void RevealStep(float dt);
    // Plays the end-of-stage sound and the next animation.
    void NextStage(const char* animation);
    void SetText(GUIWindow* window, int value);
    // Minutes, ":" and seconds, each of at least two digits.
    void SetTimeRow(const std::array<GUIWindow*, 3>& row, float seconds);
    void PlayOnce(const cResourcePtr<cSoundResource>& sound);

    std::array<GUIWindow*, 3> m_user_time {};
    std::array<GUIWindow*, 3> m_level_time {};
    std::array<GUIWindow*, 3> m_best_time {};
    // Bronze, silver, gold.
    std::array<GUIWindow*, 3> m_medals {};
    GUIWindow* m_level_score { nullptr };
    GUIWindow* m_time_bonus_text { nullptr };
    GUIWindow* m_mana_bonus_text { nullptr };
    GUIWindow* m_bonus_coins { nullptr };
    GUIWindow* m_best_score { nullptr };
    GUIWindow* m_best_score_user { nullptr };
    GUIWindow* m_best_time_user { nullptr };
    GUIWindow* m_back_to_game { nullptr };

    int m_reveal_stage { 0 };
    bool m_count_sound_started { false };
    float m_elapsed_count_time { 0.0f };
    float m_remaining_time { 0.0f };
    float m_counted_mana_bonus { 0.0f };
    float m_mana_at_show { 0.0f };
    float m_coins { 0.0f };
    float m_coin_timer { 0.0f };
    float m_time_bonus { 0.0f };
    float m_mana_bonus { 0.0f };
    cResourcePtr<cSoundResource> m_count_sound;
    cResourcePtr<cSoundResource> m_medal_sound;
    cResourcePtr<cSoundResource> m_show_sound;
};
