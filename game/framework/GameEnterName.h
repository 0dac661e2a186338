#pragma once

#include "engine/core/StringUtils.h"
#include "game/framework/GameMenuBase.h"

namespace GameFramework {

// The modal name prompt: title, prompt, an edit box, "ok" and "cancel". "ok" (or Enter) fires
// "on_accept" and "cancel" fires "on_cancel", each with the dialog, after it hides. The typed
// name is its read-only property "edit_text", in UTF-8.
class GameEnterName : public GameMenuBase
{
public:
    GameEnterName();
    ~GameEnterName() override;

    bool HandleInput() override;

    void Open(const WString& title, const WString& prompt, const WString& name);
    // "ok" is enabled exactly when a name is typed.
    void UpdateOkButton(GUIWindow* = nullptr);
    std::string GetEditText();

private:
    void OnOk(GUIWindow*);
    void OnCancel(GUIWindow*);
    void EditTextGetter(std::string& text) { text = GetEditText(); }

    Handler& m_on_accept;
    Handler& m_on_cancel;
};

// Fills and shows the one name prompt of the program, made on first use. While it is visible
// the call is dropped; an empty handler clears its event.
void ShowEnterNameBox(const WString& title, const WString& prompt, const WString& name,
    const GUIWindow::Handler& onAccept, const GUIWindow::Handler& onCancel);
// Null until first use or after the window tree deleted it.
GameEnterName* GetEnterNameBox();

} // namespace GameFramework
