#pragma once

#include "game/framework/GameForm.h"

#include <string>

// A picture sequence with a caption that waits for the player (the comics between stages and
// the credits).
class ComicsForm : public GameFramework::GameForm
{
public:
    // Without a parent the form joins "user".
    ComicsForm(const std::string& layout, bool endWithoutFade, GUIWindow* parent, bool clickSkips);
    ~ComicsForm() override;

    bool EndsWithoutFade() const { return m_end_without_fade; }
    bool ClickSkips() const { return m_click_skips; }

private:
    bool m_end_without_fade { false };
    bool m_click_skips { false };
};
