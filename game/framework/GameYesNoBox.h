#pragma once

#include "game/framework/MessageBoxBase.h"

namespace GameFramework {

// The question with the buttons "yes" and "no"; each hides the box and then fires "on_yes"
// or "on_no" with the clicked button.
class GameYesNoBox : public MessageBoxBase
{
public:
    GameYesNoBox();
    // Clears the program-wide pointer when it names this box.
    ~GameYesNoBox() override;

private:
    void OnYes(GUIWindow* button) { Answer(m_on_yes, button); }
    void OnNo(GUIWindow* button) { Answer(m_on_no, button); }

    Handler& m_on_yes;
    Handler& m_on_no;
};

} // namespace GameFramework
