/*
 * Runs a private copy of a particle template and lends its render object to a window's visual,
 * which then draws and colours it. The constructor adds the object to the visual and the
 * destructor withdraws it before the system is freed.
 */
#include "engine/gui/GUIWindowParticle.h"

#include "engine/gui/GUIWindow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderObject.h"
#include "engine/render/cParticleResource.h"

GUIWindowParticle::GUIWindowParticle(GUIWindow* window, const cResourcePtr<cParticleResource>& particle, float duration)
{
    const ParticleSystem* source = particle ? particle->GetPayloadObject() : nullptr;
    if (source == nullptr || window == nullptr)
        return;
    m_system = std::make_unique<ParticleSystem>(*source);
    if (duration > 0.0f)
        m_system->m_desc.duration = duration;
    // Set only once the system exists, so a constructor that returned early leaves both members
    // null.
    m_window = window;
    m_window->GetVisual().AddModel(&m_system->GetRenderObject());
}

GUIWindowParticle::~GUIWindowParticle()
{
    if (m_window != nullptr && m_system)
        m_window->GetVisual().RemoveModel(&m_system->GetRenderObject());
}

void GUIWindowParticle::Update()
{
    if (!m_system)
        return;
    if (const RenderObject* model = m_window->GetVisual().GetModel())
        m_system->m_position = model->m_box.GetCenter();
    m_system->Update();
}

void GUIWindowParticle::SetPosition(const Vector3& position)
{
    if (!m_system)
        return;
    m_system->m_position = position;
    m_system->m_emitting = true;
}
