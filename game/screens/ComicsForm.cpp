/*
 * Builds the form from the given layout and keeps the two flags for its ending and clicks.
 */
#include "game/screens/ComicsForm.h"

ComicsForm::ComicsForm(const std::string& layout, bool endWithoutFade, GUIWindow* parent, bool clickSkips)
    : GameForm("comics", parent)
    , m_end_without_fade(endWithoutFade)
    , m_click_skips(clickSkips)
{
    SetLayout(layout);
}

ComicsForm::~ComicsForm() = default;
