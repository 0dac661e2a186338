/*
 * Keeps each light in the slot its id indexes, beside lists of the ids in use and the freed ones.
 * Loops go through the ids in use, so emptied slots are never dereferenced. Adding or removing a
 * light raises a flag in the render manager, which EnableLighting clears.
 */
#include "engine/render/LightManager.h"

#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

LightManager::~LightManager()
{
    for (std::uint32_t id : m_active_ids)
        delete m_lights[id];
}

std::uint32_t LightManager::AddLight(Light* light)
{
    std::uint32_t id;
    if (!m_free_ids.empty()) {
        id = m_free_ids.back();
        m_free_ids.pop_back();
        m_lights[id] = light;
    } else {
        id = static_cast<std::uint32_t>(m_lights.size());
        m_lights.push_back(light);
    }
    m_active_ids.push_back(id);
    RenderManager::Instance()->SetLightsChanged(true);
    return id;
}

void LightManager::RemoveLight(std::uint32_t id)
{
    auto it = std::find(m_active_ids.begin(), m_active_ids.end(), id);
    // An id not in use stops here, so removing a light twice can't put its id on the free list
    // twice.
    if (it == m_active_ids.end())
        return;
    delete m_lights[id];
    m_lights[id] = nullptr;
    m_free_ids.push_back(id);
    m_active_ids.erase(it);
    RenderManager::Instance()->SetLightsChanged(true);
}

void LightManager::Apply()
{
    RenderManager::Instance()->GetRenderSystem()->SetAmbientColor(m_ambient);
    for (std::uint32_t id : m_active_ids)
        m_lights[id]->Apply();
}

void LightManager::EnableLighting(bool on)
{
    RenderManager* manager = RenderManager::Instance();
    manager->GetRenderSystem()->SetLighting(on);
    // Turning lighting off leaves the flag set, so the change waits for the next turning on.
    if (on && manager->AreLightsChanged()) {
        for (std::uint32_t id : m_active_ids)
            m_lights[id]->Enable();
        manager->SetLightsChanged(false);
    }
}
