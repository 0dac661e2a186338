#include "engine/render/Updatable.h"

#include "engine/render/RenderManager.h"

// The manager never updates the list itself, so an object made while no display exists (the
// board's logic in a headless test) stays off it rather than opening one.
Updatable::Updatable()
{
    if (RenderManager::Exists())
        RenderManager::Instance()->AddUpdatable(this);
}

Updatable::Updatable(const Updatable&)
{
    if (RenderManager::Exists())
        RenderManager::Instance()->AddUpdatable(this);
}

Updatable::~Updatable()
{
    // The manager may be gone already at exit; then there is no list to leave.
    if (RenderManager::Exists())
        RenderManager::Instance()->RemoveUpdatable(this);
}
