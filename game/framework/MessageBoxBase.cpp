#include "game/framework/MessageBoxBase.h"

namespace GameFramework {

MessageBoxBase::MessageBoxBase()
    : GameMenuBase("message_box", nullptr)
{}

MessageBoxBase::~MessageBoxBase() = default;

void MessageBoxBase::ShowMessage(const WString& title, const WString& text)
{
    for (GUIWindow* child : GetChildren()) {
        if (child->GetProperty("link") == "true")
            child->SetProperty("text", "");
    }
    if (GUIWindow* titleText = RequireChild("title_text_0"))
        titleText->SetProperty("text", ToUtf8(title));
    if (GUIWindow* mainText = RequireChild("main_text_0"))
        mainText->SetProperty("text", ToUtf8(text));
    Show();
}

void MessageBoxBase::Answer(Handler& handler, GUIWindow* argument)
{
    Hide();
    // A copy: the handler may show the other box, or this one again, and so rebind the slot.
    const Handler run = handler;
    if (!run.IsEmpty())
        run->Invoke(argument);
}

} // namespace GameFramework
