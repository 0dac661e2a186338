/*
 * Runs the one shared name prompt. ShowEnterNameBox creates the dialog on first use, stores the
 * two handlers and calls Open, which fills the texts. Typing then updates the ok button, and a
 * click or Enter leads to OnOk or OnCancel, which hide the dialog and call the stored handler.
 * That handler receives the dialog and can read the name through "edit_text".
 */
#include "game/framework/GameEnterName.h"

#include "engine/core/InputManager.h"

namespace GameFramework {

namespace {

// Main or keypad Enter.
constexpr std::int32_t kEnterKey = 0x100;

GameEnterName* g_enter_name = nullptr;

void SetChildText(GUIWindow* form, const char* child, const WString& text)
{
    if (GUIWindow* window = form->FindChild(child))
        window->SetProperty("text", ToUtf8(text));
}

} // namespace

GameEnterName::GameEnterName()
    : GameMenuBase("GameEnterName", nullptr)
    , m_on_accept(m_events["on_accept"])
    , m_on_cancel(m_events["on_cancel"])
{
    SetLayout("gui\\windows\\profile_small_window");
    SetChildEvent("ok_btn", "on_click", MakeDelegate(this, &GameEnterName::OnOk));
    SetChildEvent("cancel_btn", "on_click", MakeDelegate(this, &GameEnterName::OnCancel));
    SetChildEvent("edit_box_name", "on_change", MakeDelegate(this, &GameEnterName::UpdateOkButton));
    GetProperties().BindFunctions<std::string>(
        "edit_text", MakeDelegate(this, &GameEnterName::EditTextGetter), cSharedPtr<cDelegate<const std::string&>>());
}

GameEnterName::~GameEnterName()
{
    // The constructor is public, so another instance may exist; only the shared one clears the
    // pointer.
    if (g_enter_name == this)
        g_enter_name = nullptr;
}

std::string GameEnterName::GetEditText()
{
    GUIWindow* edit = FindChild("edit_box_name");
    return edit != nullptr ? edit->GetProperty("text") : std::string();
}

void GameEnterName::Open(const WString& title, const WString& prompt, const WString& name)
{
    GameMenuBase::Show();
    // Linked children are cleared before the texts are set, so a linked child that is also filled
    // below keeps its new text.
    for (GUIWindow* child : GetChildren()) {
        if (child->GetProperty("link") == "true")
            child->SetProperty("text", "");
    }
    SetChildText(this, "title_text_0", title);
    SetChildText(this, "main_text_0", prompt);
    SetChildText(this, "edit_box_name", name);
    // Sets the button for the starting name: an empty one leaves "ok" disabled.
    UpdateOkButton();
}

void GameEnterName::UpdateOkButton(GUIWindow*)
{
    if (GUIWindow* ok = FindChild("ok_btn"))
        ok->SetEnable(!GetEditText().empty());
}

void GameEnterName::OnOk(GUIWindow*)
{
    // Hides first because the handler may call ShowEnterNameBox, which drops calls while the
    // dialog is visible.
    GameMenuBase::Hide();
    // A copy: the handler may open the prompt again with other handlers.
    const Handler run = m_on_accept;
    if (run)
        run->Invoke(this);
}

void GameEnterName::OnCancel(GUIWindow*)
{
    GameMenuBase::Hide();
    // A copy: the handler may open the prompt again with other handlers.
    const Handler run = m_on_cancel;
    if (run)
        run->Invoke(this);
}

bool GameEnterName::HandleInput()
{
    const InputManager* input = InputManager::Exists() ? InputManager::Instance() : nullptr;
    // Only while the dialog takes input, so that a second Enter after "ok" is not taken twice.
    if (input != nullptr && m_state == WORKING && input->IsKeyPressed(kEnterKey)) {
        GUIWindow* ok = FindChild("ok_btn");
        // Enter follows the button's state, so an empty name is not accepted by key either.
        if (ok != nullptr && ok->IsEnabled())
            OnOk(ok);
    }
    return GameForm::HandleInput();
}

void ShowEnterNameBox(const WString& title, const WString& prompt, const WString& name,
    const GUIWindow::Handler& onAccept, const GUIWindow::Handler& onCancel)
{
    if (g_enter_name == nullptr)
        g_enter_name = new GameEnterName();
    // Checked before the handlers are stored, so a prompt that is already open keeps its own.
    if (g_enter_name->IsVisible())
        return;
    g_enter_name->SetEvent("on_accept", onAccept);
    g_enter_name->SetEvent("on_cancel", onCancel);
    g_enter_name->Open(title, prompt, name);
}

GameEnterName* GetEnterNameBox()
{
    return g_enter_name;
}

} // namespace GameFramework
