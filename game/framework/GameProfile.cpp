/*
 * Runs the profile menu and the shared dialogs about names and quitting that the main menu uses
 * too. Refresh maps a stretch of the name-ordered profile list onto the rows and keeps its first
 * position in m_start, from which OnRowClick works out the profile clicked. New, rename and delete
 * each open a box and do their work in its handler, which fetches the list and the current profile
 * afresh. Creating, renaming and deleting end in Refresh. Once the last profile is deleted, the
 * name prompt returns until a profile exists or the player quits.
 */
#include "game/framework/GameProfile.h"

#include "engine/core/cApplication.h"
#include "game/framework/GameEnterName.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/framework/ProfileManager.h"

#include <algorithm>

namespace GameFramework {

namespace {

void OnQuitConfirmed(GUIWindow*)
{
    if (cApplication::Exists())
        cApplication::Instance()->Quit();
}

// Position of the current profile in name order; 0 without one.
int CurrentPosition(const ProfileList& list)
{
    int position = 0;
    for (const auto& [name, profile] : list.GetProfiles()) {
        if (profile.get() == list.GetCurrent())
            return position;
        ++position;
    }
    return 0;
}

} // namespace

// The callers here and in the main menu test the result for null.
ProfileList* GetProfileList()
{
    return ProfileManager::Instance()->GetProfiles();
}

void ShowNameConflict(const GUIWindow::Handler& then)
{
    ShowOkBox(LocalText("PROFILE_NAME_CONFLICT_TITLE"),
        JoinLocalTexts(
            { "PROFILE_NAME_CONFLICT_TEXT_0", "PROFILE_NAME_CONFLICT_TEXT_1", "PROFILE_NAME_CONFLICT_TEXT_2" }),
        then);
}

// Returns true if it showed a box, which is given the follow-up handler; false means nothing was
// shown, as for an empty name, and the caller must go on by itself.
bool ExplainRefusedName(const WString& name, const GUIWindow::Handler& then, const ProfileBase* renamed)
{
    const ProfileList* list = GetProfileList();
    if (list == nullptr)
        return false;
    switch (list->CheckName(name, renamed)) {
    case ProfileNameCheck::Accepted:
    case ProfileNameCheck::Empty:
        return false;
    case ProfileNameCheck::FileNameTaken:
        ShowNameConflict(then);
        return true;
    case ProfileNameCheck::TooLong:
    case ProfileNameCheck::ControlCharacter:
        ShowOkBox(LocalText("profile_name_invalid_title"), LocalText("profile_name_invalid_text"), then);
        return true;
    }
    return false;
}

// onNo is where "no" leads: empty to stay, or the name prompt while there is no profile.
void AskToQuit(const GUIWindow::Handler& onNo)
{
    ShowYesNoBox(LocalText("EXIT_TITLE"), JoinLocalTexts({ "EXIT_TEXT_0", "EXIT_TEXT_1", "EXIT_TEXT_2" }),
        MakeDelegate(&OnQuitConfirmed), onNo);
}

GameProfile::GameProfile(GameState* returnState)
    : GameMenuBase("GameProfile", nullptr)
    , m_return_state(returnState)
{
    SetLayout("gui\\windows\\users_menu");
    SetChildEvent("scroll", "on_change", MakeDelegate(this, &GameProfile::Refresh));
    SetChildEvent("new", "on_click", MakeDelegate(this, &GameProfile::OnNew));
    SetChildEvent("rename", "on_click", MakeDelegate(this, &GameProfile::OnRename));
    SetChildEvent("delete", "on_click", MakeDelegate(this, &GameProfile::OnDelete));
    SetChildEvent("back_to_game", "on_click", MakeDelegate(this, &GameProfile::OnBack));
    for (GUIWindow* child : GetChildren()) {
        if (child->GetName().size() >= 6 && child->GetName().starts_with("frame_"))
            m_rows.push_back(child);
    }
    // Names are compared as text, so "frame_10" sorts before "frame_2"; row numbers need equal
    // width to stay in numeric order.
    std::sort(m_rows.begin(), m_rows.end(), [](GUIWindow* a, GUIWindow* b) { return a->GetName() < b->GetName(); });
    for (GUIWindow* row : m_rows)
        row->SetEvent("on_click", MakeDelegate(this, &GameProfile::OnRowClick));
    m_scroll = FindChild("scroll");
    m_new = FindChild("new");
}

GameProfile::~GameProfile() = default;

void GameProfile::Show()
{
    GameMenuBase::Show();
    Refresh();
}

void GameProfile::Refresh(GUIWindow*)
{
    const ProfileList* list = GetProfileList();
    if (list == nullptr)
        return;
    const int count = static_cast<int>(list->GetProfiles().size());
    const int rows = static_cast<int>(m_rows.size());
    if (m_scroll != nullptr) {
        m_scroll->SetProperty("min", "0");
        m_scroll->SetProperty("max", ToString<int>(count - rows));
        m_scroll->SetProperty("cur", ToString<int>(CurrentPosition(*list)));
    } else {
        // Without a scroll bar a profile beyond the last row could not be reached, so "new" is off
        // once the rows are full: with 4 rows it works up to 3 profiles.
        if (m_new != nullptr)
            m_new->SetEnable(count < rows);
        for (int i = 0; i < rows; ++i) {
            m_rows[static_cast<std::size_t>(i)]->SetEnable(i < count);
            if (i >= count)
                m_rows[static_cast<std::size_t>(i)]->SetProperty("text", "");
        }
    }
    int start = 0;
    if (m_scroll != nullptr) {
        m_scroll->SetVisible(count >= rows);
        if (count >= rows)
            start = StringToInt(m_scroll->GetProperty("cur"));
    }
    // With 10 profiles and 4 rows the start lies in 0 to 6, and a "cur" of 8 becomes 6. The test
    // also keeps std::clamp valid, as its upper bound must not be below the lower.
    if (count >= rows)
        start = std::clamp(start, 0, count - rows);
    // OnRowClick must use the start the rows were filled with.
    m_start = start;
    auto profile = list->GetProfiles().begin();
    std::advance(profile, std::min(start, count));
    for (int i = 0; i < rows; ++i) {
        GUIWindow* row = m_rows[static_cast<std::size_t>(i)];
        if (profile == list->GetProfiles().end()) {
            // Emptied and disabled as without a scroll bar, so that no row shows a name it
            // does not select.
            row->SetProperty("text", "");
            row->SetEnable(false);
            continue;
        }
        row->SetEnable(true);
        row->SetProperty("text", ToUtf8(profile->first));
        row->SetProperty("menu_select", profile->second.get() == list->GetCurrent() ? "true" : "false");
        ++profile;
    }
}

void GameProfile::OnRowClick(GUIWindow* row)
{
    ProfileList* list = GetProfileList();
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    if (list == nullptr || found == m_rows.end())
        return;
    // With m_start 6, the second row stands for position 7. An empty row lies past the end of the
    // list, hence the range test.
    const auto position = static_cast<std::size_t>(m_start + (found - m_rows.begin()));
    if (position >= list->GetProfiles().size())
        return;
    auto profile = list->GetProfiles().begin();
    std::advance(profile, position);
    // A copy, so that Select is not handed a reference into the list it works on.
    const WString name = profile->first;
    list->Select(name);
}

void GameProfile::OnNew(GUIWindow*)
{
    // Cancelling needs no handler, unlike in AskFirstName, where there is no profile to go back
    // to.
    ShowEnterNameBox(LocalText("NEW_PROFILE_TITLE"), LocalText("ENTER_YOUR_NAME"), WString(),
        MakeDelegate(this, &GameProfile::OnNewNameAccepted), Handler());
}

void GameProfile::AskFirstName(GUIWindow*)
{
    ShowEnterNameBox(LocalText("NEW_PROFILE_TITLE"), LocalText("ENTER_YOUR_NAME"), WString(),
        MakeDelegate(this, &GameProfile::OnNewNameAccepted), MakeDelegate(this, &GameProfile::OnFirstNameCancelled));
}

void GameProfile::OnNewNameAccepted(GUIWindow* dialog)
{
    ProfileList* list = GetProfileList();
    if (list == nullptr)
        return;
    WString name;
    Utf8ToWide(dialog->GetProperty("edit_text"), name);
    // Success means the name is taken: that profile becomes the current one, and the box reports
    // the conflict.
    if (list->Select(name)) {
        ShowOkBox(LocalText("profile_name_conflict_title"),
            JoinLocalTexts(
                { "profile_name_conflict_text_0", "profile_name_conflict_text_1", "profile_name_conflict_text_2" }));
    } else if (list->Create(name) != nullptr) {
        list->Select(name);
    } else {
        // Without any profile left the player is asked again, as on the first start.
        const Handler again = list->GetProfiles().empty() ? MakeDelegate(this, &GameProfile::AskFirstName) : Handler();
        // An empty name gets no box; the player is asked again only if no profile exists.
        if (!ExplainRefusedName(name, again) && !again.IsEmpty())
            AskFirstName();
    }
    Refresh();
}

void GameProfile::OnRename(GUIWindow*)
{
    const ProfileList* list = GetProfileList();
    if (list == nullptr || list->GetCurrent() == nullptr)
        return;
    ShowEnterNameBox(LocalText("RENAME_PROFILE_TITLE"), LocalText("ENTER_YOUR_NAME"), list->GetCurrent()->GetName(),
        MakeDelegate(this, &GameProfile::OnRenameAccepted), Handler());
}

void GameProfile::OnRenameAccepted(GUIWindow* dialog)
{
    ProfileList* list = GetProfileList();
    if (list == nullptr || list->GetCurrent() == nullptr)
        return;
    const WString oldName = list->GetCurrent()->GetName();
    WString newName;
    Utf8ToWide(dialog->GetProperty("edit_text"), newName);
    // An unchanged name needs no renaming and must not be reported as a conflict with itself.
    if (oldName == newName)
        return;
    if (list->Rename(oldName, newName)) {
        Refresh();
        return;
    }
    // Rename returns no reason, so it is worked out here: a name found in the list is a conflict,
    // and the rest goes to ExplainRefusedName, which stays silent for an empty name.
    if (list->FindProfile(newName) != nullptr)
        ShowNameConflict(Handler());
    else
        ExplainRefusedName(newName, Handler(), list->GetCurrent());
}

void GameProfile::OnDelete(GUIWindow*)
{
    const ProfileList* list = GetProfileList();
    if (list == nullptr || list->GetCurrent() == nullptr)
        return;
    // The last part follows the closing quote directly, so DELETE_PROFILE_TEXT_3 has to bring its
    // own leading space if it needs one.
    const WString text = LocalText("DELETE_PROFILE_TEXT_0") + u" " + LocalText("DELETE_PROFILE_TEXT_1") + u" \""
        + list->GetCurrent()->GetName() + u"\"" + LocalText("DELETE_PROFILE_TEXT_3");
    ShowYesNoBox(
        LocalText("DELETE_PROFILE_TITLE"), text, MakeDelegate(this, &GameProfile::OnDeleteConfirmed), Handler());
}

void GameProfile::OnDeleteConfirmed(GUIWindow*)
{
    ProfileList* list = GetProfileList();
    if (list == nullptr || list->GetCurrent() == nullptr)
        return;
    // Copied before Delete, which may destroy the profile that holds the name.
    const WString name = list->GetCurrent()->GetName();
    list->Delete(name);
    Refresh();
    // Asked after Refresh, so the rows are already emptied when the prompt opens.
    if (list->GetProfiles().empty())
        AskFirstName();
}

void GameProfile::OnFirstNameCancelled(GUIWindow*)
{
    AskToQuit(MakeDelegate(this, &GameProfile::AskFirstName));
}

void GameProfile::OnBack(GUIWindow*)
{
    // With a null return state this requests nothing and the menu stays open.
    SetRequestedState(m_return_state);
}

} // namespace GameFramework
