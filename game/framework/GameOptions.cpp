/*
 * Shows the current settings as controls and applies them at different times. Slider moves go
 * straight to the sound system, so Show must save the volumes for OnCancel to restore. The
 * full-screen box has no effect until OnOk, so cancelling has nothing to undo there. The sound
 * system returns volumes as fractions of 1 but is set in whole percent. OnOk and OnCancel both end
 * in Close.
 */
#include "game/framework/GameOptions.h"

#include "engine/core/StringUtils.h"
#include "engine/core/cConfig.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/cSoundSystem.h"

#include <cmath>

namespace GameFramework {

namespace {

constexpr const char* kFullScreenKey = "video_fullscreen";
// The device is created anew and its objects restored.
constexpr std::uint32_t kResetFlags = 3;

// The slider's value in whole percent. Rounded, not cut: a volume such as 0.7 comes back from
// the slider as 69.99..., which would lose a percent at every show.
int SliderPercent(GUIWindow* slider)
{
    return static_cast<int>(std::lround(StringToDouble(slider->GetProperty("cur"))));
}

} // namespace

GameOptions::GameOptions(const std::string& layout, GameState* returnState)
    : GameMenuBase("GameOptions", nullptr)
    , m_return_state(returnState)
{
    SetLayout(layout);
    SetChildEvent("sound_volume", "on_change", MakeDelegate(this, &GameOptions::OnSoundVolumeChange));
    SetChildEvent("music_volume", "on_change", MakeDelegate(this, &GameOptions::OnMusicVolumeChange));
    SetChildEvent("ok_btn", "on_click", MakeDelegate(this, &GameOptions::OnOk));
    SetChildEvent("defaults_btn", "on_click", MakeDelegate(this, &GameOptions::OnDefaults));
    SetChildEvent("cancel_btn", "on_click", MakeDelegate(this, &GameOptions::OnCancel));
}

GameOptions::~GameOptions() = default;

void GameOptions::SetChildProperty(const std::string& child, const std::string& property, const std::string& value)
{
    if (GUIWindow* window = FindChild(child))
        window->SetProperty(property, value);
}

void GameOptions::Show()
{
    GameMenuBase::Show();
    cSoundSystem* sound = cSoundSystem::Instance();
    // Read before the sliders are filled, since setting "cur" can come back through "on_change"
    // and write the volume. A volume of 0.7 becomes 70 on the slider.
    m_saved_sound_volume = sound->GetSoundVolume();
    m_saved_music_volume = sound->GetMusicVolume();
    SetChildProperty("sound_volume", "cur", ToString<float>(m_saved_sound_volume * 100.0f));
    SetChildProperty("music_volume", "cur", ToString<float>(m_saved_music_volume * 100.0f));
    SetChildProperty("relax_mode", "checked", "false");
    const bool fullScreen = cConfig::Instance()->GetValue(kFullScreenKey) == "true";
    SetChildProperty("full_screen", "checked", fullScreen ? "true" : "false");
}

void GameOptions::OnSoundVolumeChange(GUIWindow* slider)
{
    cSoundSystem::Instance()->SetSoundVolume(SliderPercent(slider));
}

void GameOptions::OnMusicVolumeChange(GUIWindow* slider)
{
    cSoundSystem::Instance()->SetMusicVolume(SliderPercent(slider));
}

void GameOptions::OnOk(GUIWindow*)
{
    if (GUIWindow* fullScreen = RequireChild("full_screen")) {
        const std::string checked = fullScreen->GetProperty("checked");
        cConfig* config = cConfig::Instance();
        // The device is reset only if the box differs from the stored value; otherwise "ok" just
        // closes the dialog.
        if (checked != config->GetValue(kFullScreenKey)) {
            config->SetValue(kFullScreenKey, checked);
            RenderSystem* render = RenderManager::Instance()->GetRenderSystem();
            render->CheckVideoMode();
            render->Reset(kResetFlags);
        }
    }
    Close();
}

void GameOptions::OnDefaults(GUIWindow*)
{
    // Only controls are set here; full screen waits for "ok", and "cancel" still brings back the
    // volumes saved by Show.
    SetChildProperty("sound_volume", "cur", "100");
    SetChildProperty("music_volume", "cur", "100");
    SetChildProperty("relax_mode", "checked", "false");
    SetChildProperty("full_screen", "checked", "true");
}

void GameOptions::OnCancel(GUIWindow*)
{
    cSoundSystem* sound = cSoundSystem::Instance();
    // If the volume was 0.7 at Show and the slider went to 30, this sets 70 again.
    sound->SetSoundVolume(cSoundSystem::VolumeToPercent(m_saved_sound_volume));
    sound->SetMusicVolume(cSoundSystem::VolumeToPercent(m_saved_music_volume));
    Close();
}

void GameOptions::Close()
{
    m_requested_state = m_return_state;
    // With a return state nothing is hidden here: the dialog stays until GameFormState passes the
    // request on.
    if (m_return_state == nullptr)
        SetState(DISAPPEARING);
}

} // namespace GameFramework
