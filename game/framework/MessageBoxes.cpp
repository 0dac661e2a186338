/*
 * Keeps one box of each kind in a file-wide pointer and sends every request through ShowBox, which
 * creates the box if needed, binds the handlers and then shows the text. A box reports its own
 * destruction through ForgetMessageBox, after which the next request makes a new one.
 */
#include "game/framework/MessageBoxes.h"

#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "game/framework/GameOkBox.h"
#include "game/framework/GameYesNoBox.h"

#include <initializer_list>
#include <utility>

namespace GameFramework {

namespace {

GameYesNoBox* s_yes_no_box = nullptr;
GameOkBox* s_ok_box = nullptr;

template <class Box>
void ShowBox(Box*& box, const WString& title, const WString& text,
    std::initializer_list<std::pair<const char*, const GUIWindow::Handler*>> handlers)
{
    if (box == nullptr)
        box = new Box();
    // Binding handlers now would change what the buttons of the question on screen do.
    if (box->IsVisible())
        return;
    // Empty handlers are set too, so one left from an earlier question cannot run for this one.
    for (const auto& [event, handler] : handlers)
        box->SetEvent(event, *handler);
    box->ShowMessage(title, text);
    box->SetMoveToFront(false);
}

} // namespace

WString LocalText(const std::string& id)
{
    // Without a GUI system or a text table the result is an empty string.
    TextTable* table = GUISystem::Exists() ? GUISystem::Instance()->GetTextTable() : nullptr;
    return table != nullptr ? table->GetText(id) : WString();
}

WString JoinLocalTexts(std::initializer_list<const char*> ids)
{
    WString text;
    bool first = true;
    // Texts "Delete" and "player" give "Delete player"; an id whose text is empty still adds its
    // blank.
    for (const char* id : ids) {
        if (!first)
            text += u' ';
        first = false;
        text += LocalText(id);
    }
    return text;
}

void ShowYesNoBox(
    const WString& title, const WString& text, const GUIWindow::Handler& onYes, const GUIWindow::Handler& onNo)
{
    ShowBox(s_yes_no_box, title, text, { { "on_yes", &onYes }, { "on_no", &onNo } });
}

void ShowOkBox(const WString& title, const WString& text, const GUIWindow::Handler& onOk)
{
    ShowBox(s_ok_box, title, text, { { "on_ok", &onOk } });
}

void ShowOkBox(const WString& title, const WString& text)
{
    ShowOkBox(title, text, GUIWindow::Handler());
}

bool IsMessageBoxVisible()
{
    return (s_yes_no_box != nullptr && s_yes_no_box->IsVisible()) || (s_ok_box != nullptr && s_ok_box->IsVisible());
}

GameYesNoBox* GetYesNoBox()
{
    return s_yes_no_box;
}
GameOkBox* GetOkBox()
{
    return s_ok_box;
}

void ForgetMessageBox(const GUIWindow* box)
{
    if (box == s_yes_no_box)
        s_yes_no_box = nullptr;
    if (box == s_ok_box)
        s_ok_box = nullptr;
}

} // namespace GameFramework
