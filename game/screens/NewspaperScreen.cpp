/*
 * Builds a newspaper page from the layout it is given and wires the layout's exit button to close
 * it.
 */
#include "game/screens/NewspaperScreen.h"

#include "engine/core/cDelegate.h"

NewspaperScreen::NewspaperScreen(const std::string& layout)
    : GameFadedMenu("newspaper", nullptr)
{
    SetLayout(layout);
    SetChildEvent("exit_to_stage_screen", "on_click", MakeDelegate(static_cast<GameForm*>(this), &GameForm::OnClose));
}

NewspaperScreen::~NewspaperScreen() = default;
