#pragma once

#include "game/framework/GameForm.h"

namespace GameFramework {

// A form that takes its parent's input capture while shown (menus and dialogs) and gives it
// back, on hiding, to the window that held it before.
class GameMenuBase : public GameForm
{
public:
    GameMenuBase(const std::string& name, GUIWindow* parent);
    ~GameMenuBase() override;

    void Show() override;
    void Hide() override;

protected:
    // The menu itself until the first Show.
    GUIWindow* m_previous_capture { this };
};

} // namespace GameFramework
