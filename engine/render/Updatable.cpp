#include "engine/render/Updatable.h"

#include "engine/render/RenderManager.h"

Updatable::Updatable()
{
    RenderManager::Instance()->AddUpdatable(this);
}

Updatable::Updatable(const Updatable&)
{
    RenderManager::Instance()->AddUpdatable(this);
}

Updatable::~Updatable()
{
    // The manager may be gone already at exit; then there is no list to leave.
    if (RenderManager::Exists())
        RenderManager::Instance()->RemoveUpdatable(this);
}
