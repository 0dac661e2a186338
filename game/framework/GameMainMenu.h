#pragma once

#include "engine/core/StringUtils.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameMenuBase.h"

namespace GameFramework {

class GameFormState;
class GameHelp;
class GameOptions;
class GameProfile;
class GameRecords;
class ProfileBase;

// The framework's main menu: start, the profile menu, options, records and help as sub-screens
// of the owner state, and quit. It greets the current player, plays the menu music and asks for
// a first name while no profile exists.
class GameMainMenu : public GameMenuBase
{
public:
    explicit GameMainMenu(GameState* ownerState);
    // The sub-screens are windows of "user" and go with the window tree; their states go here.
    ~GameMainMenu() override;

    // "on_new_game" is the menu's own; every other event goes to the window.
    void SetEvent(const std::string& event, const Handler& handler);
    void Show() override;
    bool Update() override;

    void ShowNewProfilePrompt(GUIWindow* = nullptr);
    void OnExitClick(GUIWindow*);

    GameRecords* GetRecords() const { return m_records; }
    GameOptions* GetOptions() const { return m_options; }
    GameProfile* GetProfileMenu() const { return m_profile; }
    GameHelp* GetHelpScreen() const { return m_help_screen; }
    GameState* GetOwnerState() const { return m_owner_state; }
    GameFormState* GetRecordsState() const { return m_records_state; }
    GameFormState* GetProfileState() const { return m_profile_state; }
    GameFormState* GetOptionsState() const { return m_options_state; }
    GameFormState* GetHelpState() const { return m_help_state; }

protected:
    // The records sub-screen, as the records button opens it.
    void OpenRecords(GUIWindow* = nullptr);

    GameState* m_owner_state { nullptr };

private:
    void OnStart(GUIWindow*);
    void OnProfile(GUIWindow*);
    void OnOptions(GUIWindow*);
    void OnHelp(GUIWindow*);
    void OnNewProfileAccepted(GUIWindow* dialog);
    void OnNewProfileCancelled(GUIWindow*);

    cResourcePtr<cSoundResource> m_music;
    WString m_cached_profile_name;
    const ProfileBase* m_cached_profile { nullptr };
    GameFormState* m_profile_state { nullptr };
    GameFormState* m_options_state { nullptr };
    GameFormState* m_records_state { nullptr };
    GameFormState* m_help_state { nullptr };
    Handler m_on_new_game;
    GameRecords* m_records { nullptr };
    GameOptions* m_options { nullptr };
    GameProfile* m_profile { nullptr };
    GameHelp* m_help_screen { nullptr };
};

} // namespace GameFramework
