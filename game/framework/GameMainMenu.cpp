/*
 * Builds the main menu with its sub-screens and keeps asking for a name while there is no profile.
 * The sub-screen buttons make a GameFormState the sub-state of the owner state; without an owner
 * state they do nothing. Update polls the profile list, so the greeting follows a change of player
 * or name without being told of it.
 */
#include "game/framework/GameMainMenu.h"

#include "engine/sound/cSoundSystem.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/GameFormState.h"
#include "game/framework/GameHelp.h"
#include "game/framework/GameOptions.h"
#include "game/framework/GameProfile.h"
#include "game/framework/GameRecords.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"

namespace GameFramework {

GameMainMenu::GameMainMenu(GameState* ownerState)
    : GameMenuBase("MainMenu", nullptr)
    , m_owner_state(ownerState)
{
    SetLayout("gui\\windows\\main_menu");
    m_music = cResourcePtr<cSoundResource>("audio\\music\\menu");

    GameStateOwner owner;
    owner.parent = ownerState;
    m_profile_state = new GameFormState(owner, nullptr);
    m_profile = new GameProfile(ownerState);
    m_profile_state->SetWindow(m_profile);
    m_options = new GameOptions("gui\\windows\\options", ownerState);
    m_records = new GameRecords(ownerState);
    m_options_state = new GameFormState(owner, m_options);
    m_records_state = new GameFormState(owner, m_records);
    // The owner state is passed as the return state, so "return_btn" requests the state this menu
    // belongs to.
    m_help_screen = new GameHelp(ownerState);
    m_help_state = new GameFormState(owner, m_help_screen);

    SetChildEvent("start_game_btn", "on_click", MakeDelegate(this, &GameMainMenu::OnStart));
    SetChildEvent("profile_btn", "on_click", MakeDelegate(this, &GameMainMenu::OnProfile));
    SetChildEvent("options_btn", "on_click", MakeDelegate(this, &GameMainMenu::OnOptions));
    SetChildEvent("records_btn", "on_click", MakeDelegate(this, &GameMainMenu::OpenRecords));
    SetChildEvent("help_btn", "on_click", MakeDelegate(this, &GameMainMenu::OnHelp));
    SetChildEvent("exit_btn", "on_click", MakeDelegate(this, &GameMainMenu::OnExitClick));
    if (GUIWindow* profile = FindChild("profile_btn"))
        profile->SetProperty("never_select", "true");
}

GameMainMenu::~GameMainMenu()
{
    m_on_new_game = Handler();
    delete m_profile_state;
    delete m_options_state;
    delete m_records_state;
    delete m_help_state;
}

void GameMainMenu::SetEvent(const std::string& event, const Handler& handler)
{
    // Kept for OnStart; setting it again replaces the earlier handler.
    if (event == "on_new_game")
        m_on_new_game = handler;
    else
        GUIWindow::SetEvent(event, handler);
}

void GameMainMenu::Show()
{
    GameMenuBase::Show();
    if (cSoundSystem::Exists())
        cSoundSystem::Instance()->PlayMusic(m_music);
    // GameForm::WorkingStep ends the phase when the animation stops, so a "working" animation that
    // ran only once would close the menu.
    SetAnimationLoop("working", true);
    const ProfileList* list = GetProfileList();
    if (list != nullptr && list->GetProfiles().empty())
        ShowNewProfilePrompt();
}

bool GameMainMenu::Update()
{
    const ProfileList* list = GetProfileList();
    const ProfileBase* current = list != nullptr ? list->GetCurrent() : nullptr;
    // A rename that keeps the profile object leaves the pointer equal, so the name is compared
    // too: with "Ann" cached and "Bob" current, the greeting is written again. m_cached_profile is
    // compared but not dereferenced, since the profile it pointed to may have been deleted.
    const bool renamed = current == m_cached_profile && list != nullptr && !list->GetProfiles().empty()
        && m_cached_profile != nullptr && m_cached_profile_name != current->GetName();
    if (current != m_cached_profile || renamed) {
        m_cached_profile = current;
        if (current != nullptr) {
            m_cached_profile_name = current->GetName();
            if (GUIWindow* greeting = FindChild("profile"))
                greeting->SetProperty("text", ToUtf8(LocalText("profile_welcome") + u" " + current->GetName() + u"!"));
        }
    }
    return GameForm::Update();
}

void GameMainMenu::ShowNewProfilePrompt(GUIWindow*)
{
    // Neither answer gets past this prompt without a profile: a refused name asks again, and
    // cancelling leads to the quit question, whose "no" returns here.
    ShowEnterNameBox(LocalText("NEW_PROFILE_TITLE"), LocalText("ENTER_YOUR_NAME"), WString(),
        MakeDelegate(this, &GameMainMenu::OnNewProfileAccepted),
        MakeDelegate(this, &GameMainMenu::OnNewProfileCancelled));
}

void GameMainMenu::OnNewProfileAccepted(GUIWindow* dialog)
{
    ProfileList* list = GetProfileList();
    if (list == nullptr)
        return;
    WString name;
    Utf8ToWide(dialog->GetProperty("edit_text"), name);
    // A name already in the list is no error here; it skips Create and is selected below.
    if (list->FindProfile(name) == nullptr && list->Create(name) == nullptr) {
        // Without a profile the menu must not go on: "start" would enter play with none.
        const Handler again = MakeDelegate(this, &GameMainMenu::ShowNewProfilePrompt);
        // An empty name gets no explaining box, so the prompt is reopened directly.
        if (!ExplainRefusedName(name, again))
            ShowNewProfilePrompt();
        return;
    }
    list->Select(name);
}

void GameMainMenu::OnNewProfileCancelled(GUIWindow*)
{
    AskToQuit(MakeDelegate(this, &GameMainMenu::ShowNewProfilePrompt));
}

void GameMainMenu::OnExitClick(GUIWindow*)
{
    // The handler for "no" is empty, as nothing has to be asked again here.
    AskToQuit(Handler());
}

void GameMainMenu::OnStart(GUIWindow*)
{
    // The copy keeps the handler through the call, even if it sets another one or destroys the
    // menu, whose destructor clears m_on_new_game.
    const Handler run = m_on_new_game;
    if (run)
        run->Invoke(this);
}

void GameMainMenu::OnProfile(GUIWindow*)
{
    if (m_owner_state != nullptr)
        m_owner_state->SetSubState(m_profile_state);
}

void GameMainMenu::OnOptions(GUIWindow*)
{
    if (m_owner_state != nullptr)
        m_owner_state->SetSubState(m_options_state);
}

void GameMainMenu::OpenRecords(GUIWindow*)
{
    if (m_owner_state != nullptr)
        m_owner_state->SetSubState(m_records_state);
}

void GameMainMenu::OnHelp(GUIWindow*)
{
    if (m_owner_state != nullptr)
        m_owner_state->SetSubState(m_help_state);
}

} // namespace GameFramework
