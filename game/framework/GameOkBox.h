#pragma once

#include "game/framework/MessageBoxBase.h"

namespace GameFramework {

// The notice with the button "ok", which hides the box and then fires "on_ok" with the box.
class GameOkBox : public MessageBoxBase
{
public:
    GameOkBox();
    // Clears the program-wide pointer when it names this box.
    ~GameOkBox() override;

private:
    void OnOk(GUIWindow*) { Answer(m_on_ok, this); }

    Handler& m_on_ok;
};

} // namespace GameFramework
