/*
 * Ends the working step once no phase animation is left playing.
 */
#include "game/board/SpellForm.h"

SpellForm::SpellForm(const std::string& name)
    : GameForm(name, nullptr)
{}

bool SpellForm::WorkingStep(float)
{
    return !m_phase_animation || !IsAnyAnimationPlaying();
}
