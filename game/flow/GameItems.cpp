/*
 * Keeps a list of items in flight, each with a path and perhaps a model and a particle effect, and
 * steps and draws them as part of the window. The Add methods fill the list through Append, Update
 * steps it by the frame clock, and Render draws each item at its path's current point. An item
 * passes through waiting, flying and arrival, and stays listed after arrival until its effect has
 * burnt out.
 */
#include "game/flow/GameItems.h"

#include "engine/core/Matrix4.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cParticlesResource.h"
#include "game/board/ParticleManager.h"
#include "game/board/Path.h"
#include "game/flow/GamePanel.h"

#include <algorithm>

// Defined here, where the types behind the unique pointers are complete, as their deletion
// requires.
FlyingItem::FlyingItem() = default;
FlyingItem::~FlyingItem() = default;

GameItems::GameItems(GUIWindow* parent)
    : GUIWindow("items", parent)
{}

GameItems::~GameItems() = default;

// A path is required, since stepping and drawing use it untested; the model may be null.
FlyingItem& GameItems::Append(int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, float speed)
{
    auto item = std::make_unique<FlyingItem>();
    item->m_kind = kind;
    item->m_speed = speed;
    item->m_path = std::move(path);
    item->m_model = std::move(model);
    // StepItem does not update the model of a waiting item, yet Render draws it, so it gets its
    // first pose here.
    if (item->m_model)
        item->m_model->Update(AnimationStep::FrameTime);
    // The pending delay applies to one item and is then cleared, so it has to be set again before
    // the next one that should wait.
    item->m_delay = m_next_delay;
    m_next_delay = 0.0f;
    m_items.push_back(std::move(item));
    return *m_items.back();
}

void GameItems::AddModelItem(int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, float speed)
{
    Append(kind, std::move(path), std::move(model), speed);
}

void GameItems::AddParticleItem(
    int kind, std::unique_ptr<Path> path, std::unique_ptr<RenderObject> model, int effect, float speed)
{
    FlyingItem& item = Append(kind, std::move(path), std::move(model), speed);
    if (!ParticleManager::Exists())
        return;
    const ParticleSystem* source = nullptr;
    if (const auto& resource = ParticleManager::Instance()->GetResource(effect))
        source = resource->GetPayloadObject();
    // Without a source effect the item still flies and arrives, with its model alone if it has
    // one.
    if (!source)
        return;
    item.m_effect = std::make_unique<ParticleSystem>(*source);
    item.m_effect->m_loop = true;
    item.m_effect->m_emitting = true;
    if (item.m_path && item.m_path->GetPointCount() > 0)
        item.m_effect->m_position = item.m_path->GetPoints().front();
}

void GameItems::Clear()
{
    m_items.clear();
}

void GameItems::StepItem(FlyingItem& item, float dt)
{
    item.m_delay -= dt;
    if (item.m_delay > 0.0f) {
        // Waiting items stand at their start, so a row of coins shows at once.
        item.m_path->Advance(0.0f);
        return;
    }
    if (item.m_model)
        item.m_model->Update(AnimationStep::FrameTime);
    if (item.m_effect)
        item.m_effect->Update(dt);
    item.m_path->Advance(item.m_speed * dt);
    const bool ended = item.m_path->IsFinished();
    // An item can outlast its path while its effect burns out, so the flag keeps the panel from
    // being told of the same arrival again on later frames.
    if (ended && !item.m_arrived) {
        item.m_arrived = true;
        if (GamePanel::Exists())
            GamePanel::Instance()->OnItemArrived(item);
    }
    if (item.m_effect) {
        item.m_effect->m_position = item.m_path->GetCurrentPoint();
        // Ending the loop lets the effect run out by itself. It is dropped once it has stopped
        // emitting and has no live particles, and only then can the item finish.
        if (ended)
            item.m_effect->m_loop = false;
        if (!item.m_effect->m_emitting && item.m_effect->m_live_count == 0)
            item.m_effect.reset();
    }
    if (ended && !item.m_effect)
        item.m_finished = true;
}

void GameItems::Step(float dt)
{
    for (auto& item : m_items)
        StepItem(*item, dt);
    // StepItem only marks finished items; they are removed after the loop so that it does not
    // erase from the list it is walking.
    std::erase_if(m_items, [](const std::unique_ptr<FlyingItem>& item) { return item->m_finished; });
}

bool GameItems::Update()
{
    Step(cTimerManager::Instance()->dt);
    return GUIWindow::Update();
}

bool GameItems::Render()
{
    if (!GUIWindow::Render())
        return true;
    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    for (const auto& item : m_items) {
        if (item->m_model) {
            Matrix4 world;
            world.MakeTranslation(item->m_path->GetCurrentPoint());
            system->SetWorldTransform(world);
            item->m_model->Render();
        }
        if (item->m_effect) {
            // The effect already carries the path point in its own position, so a translated world
            // matrix would add the offset twice.
            system->SetWorldTransform(Matrix4::Identity);
            item->m_effect->Render();
        }
    }
    return true;
}
