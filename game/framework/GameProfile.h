#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/GameMenuBase.h"

#include <vector>

namespace GameFramework {

class ProfileBase;
class ProfileList;

// The players menu: the profile names in rows, the current one marked, a scroll bar when there
// are more names than rows, and "new", "rename", "delete" and "back_to_game". Works on the
// profile manager's list; every change is stored by the list at once.
class GameProfile : public GameMenuBase
{
public:
    explicit GameProfile(GameState* returnState);
    ~GameProfile() override;

    void Show() override;
    void Refresh(GUIWindow* = nullptr);
    // The name prompt whose cancel asks whether to quit.
    void AskFirstName(GUIWindow* = nullptr);

    const std::vector<GUIWindow*>& GetRows() const { return m_rows; }

private:
    void OnRowClick(GUIWindow* row);
    void OnNew(GUIWindow*);
    void OnNewNameAccepted(GUIWindow* dialog);
    void OnRename(GUIWindow*);
    void OnRenameAccepted(GUIWindow* dialog);
    void OnDelete(GUIWindow*);
    void OnDeleteConfirmed(GUIWindow*);
    void OnFirstNameCancelled(GUIWindow*);
    void OnBack(GUIWindow*);

    GameState* m_return_state { nullptr };
    std::vector<GUIWindow*> m_rows;
    GUIWindow* m_scroll { nullptr };
    GUIWindow* m_new { nullptr };
    int m_start { 0 };
};

// The profile manager's list, or null before it has one.
ProfileList* GetProfileList();
// The ok box for a name another profile holds (or whose file name it holds); "ok" runs `then`.
void ShowNameConflict(const GUIWindow::Handler& then);
// Refused names get an ok box that says why, whose "ok" runs `then` (may be empty): a name
// whose file name clashes with another profile's, or one too long or holding a control
// character. `renamed` gives up its own name. False when the list accepts the name.
bool ExplainRefusedName(const WString& name, const GUIWindow::Handler& then, const ProfileBase* renamed = nullptr);
// The quit confirmation of the menus; "no" runs the handler.
void AskToQuit(const GUIWindow::Handler& onNo);

} // namespace GameFramework
