/*
 * Update blends two stored colours and Apply writes the result to the target, so Update comes
 * first.
 */
#include "engine/render/ColorKeyController.h"

#include "engine/render/AnimationMath.h"
#include "engine/render/RenderObject.h"

void ColorKeyController::Update()
{
    // Both frames need a colour; with an empty list this stays false and Apply does nothing.
    m_has_color = m_frame < m_colors.size() && m_next_frame < m_colors.size();
    if (m_has_color)
        m_color = Lerp(m_colors[m_frame], m_colors[m_next_frame], m_blend);
}

void ColorKeyController::Apply()
{
    if (m_has_color && m_target != nullptr)
        m_target->m_color = m_color;
}

MeshController* ColorKeyController::Clone(RenderObject* owner) const
{
    auto* clone = new ColorKeyController(*this);
    clone->BindClone(owner);
    // The copied blend belongs to the source's last Update, so the clone waits for its own.
    clone->m_has_color = false;
    return clone;
}
