#pragma once

#include "game/framework/GameMenuBase.h"

#include "engine/core/StringUtils.h"

namespace GameFramework {

// What the yes/no box and the ok box share: their window name, the title and text statics,
// and the continuation lines emptied before every new text.
class MessageBoxBase : public GameMenuBase
{
public:
    MessageBoxBase();
    ~MessageBoxBase() override;

    // Empties the continuation lines, sets the title and the text, shows the box.
    void ShowMessage(const WString& title, const WString& text);

protected:
    // Hides the box, then runs the handler of the event, when one is set, with `argument`.
    void Answer(Handler& handler, GUIWindow* argument);
};

} // namespace GameFramework
