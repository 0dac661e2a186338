#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/board/LevelResource.h"
#include "game/framework/GameForm.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class GameLogic;
class GUIStatic;
class ParticleSystem;
struct LevelRecord;

// The form a level is played on. It sets the board up from the level file, runs the board,
// the panel and the sand meter each frame in a fixed order, draws the board's passes over its
// own windows, paces the tutorial prompts, and announces the level's end, handing the
// decision back to the stage flow once the chips have settled.
//
// Phases: 0 intro trails, 1 reveal, 2 play, 3 settle, 4 finish, 5 and 6 idle, 7 prompt shown,
// 8 and 9 swap lesson, 10 won, 11 rune and continue, 12 lost, 13 and up done.
class GameScreen final : public GameFramework::GameForm
{
public:
    explicit GameScreen(GameLogic* stageFlow);
    ~GameScreen() override;

    bool Render() override;
    bool WorkingStep(float dt) override;
    void Show() override;
    void Hide() override;

    // False, with a log entry and no board, when the level's file is missing or refused.
    bool StartLevel(const LevelRecord& level);
    void SetPhase(int phase);
    void Shake();

    int GetPhase() const { return m_phase; }
    GameFramework::GameForm* GetBackground() const { return m_background; }
    GameFramework::GameForm* GetPathForm() const { return m_path_form; }
    GameFramework::GameForm* GetLevelCompleteText() const { return m_level_complete_text; }
    GameFramework::GameForm* GetTimeIsUpText() const { return m_time_is_up_text; }
    GUIStatic* GetContinuePrompt() const { return m_continue_prompt; }
    const std::vector<std::unique_ptr<ParticleSystem>>& GetRunChipEffects() const { return m_run_chip_effects; }
    const std::array<float, 4>& GetBackgroundColour() const { return m_background_colour; }
    float GetPathAlpha() const { return m_path_colour[3]; }
    float GetTutorialCountdown() const { return m_tutorial_countdown; }

private:
    bool BuildBoard(const LevelRecord& level);
    void PlayFrame(float dt);
    void PaceTutorial();
    // Shows a prompt and waits in phase 7 for it to close.
    void PromptAndWait(int kind, const Vector3& position);
    void IntroFrame(float dt, float speed);
    void SettleFrame(bool finishing, float dt);
    void EndOfPlay();
    void RuneFrame(float dt);
    void DimBackground(float delta);
    void ApplyColours();
    bool BoardQuiet() const;
    bool IsPageDownReleased() const;
    void PlaySound(std::size_t index);

    GameFramework::GameForm* m_background { nullptr };
    GameFramework::GameForm* m_path_form { nullptr };
    GameFramework::GameForm* m_level_complete_text { nullptr };
    GameFramework::GameForm* m_time_is_up_text { nullptr };
    GameLogic* m_stage_flow { nullptr };
    GUIStatic* m_continue_prompt { nullptr };
    int m_phase { 14 };
    const LevelRecord* m_level { nullptr };
    std::vector<std::unique_ptr<ParticleSystem>> m_run_chip_effects;
    std::array<float, 4> m_background_colour { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<float, 4> m_path_colour { 1.0f, 1.0f, 1.0f, 0.0f };
    float m_intro_countdown { 0.0f };
    float m_tutorial_countdown { 0.0f };
    std::string m_rune_play_name;
    std::string m_rune_loop_name;
    bool m_rune_pending { false };
    cResourcePtr<LevelResource> m_level_resource;
    // level_show, the level music, level_lose, level_complete, rune_appear.
    std::array<cResourcePtr<cSoundResource>, 5> m_sounds;
};
