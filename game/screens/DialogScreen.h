#pragma once

#include "game/framework/GameMenuBase.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One story dialogue over the journal: the speakers taking part slide in, each click puts the
// next line into the speaking character's window ("dialogue_stop" on the old and
// "dialogue_start" on the new speaker when the speaker changes), after the last line they slide
// out and the screen closes. The skip button closes it at any time. The dialogue to play is
// the property "dialog_id", set before Show.
class DialogScreen final : public GameFramework::GameMenuBase
{
public:
    // After a line, clicks wait this long.
    static constexpr float kLineDelay = 0.1f;
    static constexpr const char* kSpeakers[] = { "hero", "old_man", "shaman", "guide", "chief" };

    // Takes the owner's "skip_button" and "text_backa" over.
    explicit DialogScreen(GameFramework::GameForm* owner);
    ~DialogScreen() override;

    bool HandleInput() override;
    bool DisappearStep(float dt) override;
    bool WorkingStep(float dt) override;
    void Show() override;
    void Hide() override;

    bool CanAdvance() const;
    static void SetChildrenAnimation(GUIWindow* window, const std::string& name);

    GameFramework::GameForm* GetSpeaker(const std::string& name) const;
    const std::string& GetCurrentSpeaker() const { return m_current_speaker; }

private:
    using Line = std::pair<std::string, std::string>;

    void CreateSpeaker(const char* name);
    void ShowLine();

    std::map<std::string, GameFramework::GameForm*> m_speakers;
    // The lines of the dialogue being played whose speaker has a form.
    std::vector<Line> m_lines;
    std::vector<Line>::const_iterator m_line { m_lines.cend() };
    std::vector<Line>::const_iterator m_lines_end { m_lines.cend() };
    std::string m_current_speaker;
    float m_line_timer { 0.0f };
    bool m_show_line { false };
    bool m_finished { false };
};
