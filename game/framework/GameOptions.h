#pragma once

#include "game/framework/GameMenuBase.h"

namespace GameFramework {

// The options dialog: sound and music volume sliders applied while they move, a full-screen
// box applied on "ok", a relax-mode box, and "ok", "defaults" and "cancel". Closing requests
// the return state; without one the dialog disappears by itself.
class GameOptions : public GameMenuBase
{
public:
    GameOptions(const std::string& layout, GameState* returnState);
    ~GameOptions() override;

    // Remembers the volumes and sets the controls from the settings.
    void Show() override;

private:
    void OnSoundVolumeChange(GUIWindow* slider);
    void OnMusicVolumeChange(GUIWindow* slider);
    void OnOk(GUIWindow*);
    void OnDefaults(GUIWindow*);
    void OnCancel(GUIWindow*);
    void Close();
    // Sets the property of the child when the layout has it.
    void SetChildProperty(const std::string& child, const std::string& property, const std::string& value);

    GameState* m_return_state { nullptr };
    float m_saved_sound_volume { 1.0f };
    float m_saved_music_volume { 1.0f };
};

} // namespace GameFramework
