/*
 * Clone copies the keys through the private copy constructor, then binds the copy to its new
 * owner.
 */
#include "engine/render/TransformKeyController.h"

#include "engine/render/RenderObject.h"

void TransformKeyController::Update()
{
    if (m_target != nullptr)
        m_target->SetBoundingBox(nullptr);
}

MeshController* TransformKeyController::Clone(RenderObject* owner) const
{
    auto* clone = new TransformKeyController(*this);
    clone->BindClone(owner);
    return clone;
}
