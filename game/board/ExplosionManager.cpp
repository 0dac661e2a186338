/*
 * Plays the short effects left on the board by destroyed chips and layers. Each entry holds either
 * a model copy or a detached layer, together with the matrix that places it. AddExplosion and
 * AddItem start the animation, Update drops finished entries and advances the others, and Render
 * draws what remains.
 */
#include "game/board/ExplosionManager.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "game/board/Chip.h"
#include "game/board/ChipItem.h"

namespace {

const char* const kModelNames[ExplosionManager::kKindCount] {
    "chips\\chips_simple_explosive\\i_chip01",
    "chips\\chips_ice_explosive\\i_ice",
    "chips\\chips_tough_explosive\\i_tough",
    "chips\\chips_key_double_explosive\\i_key_double",
};

// The explosion models lie in the x-z plane; a quarter turn about x stands them on the board.
constexpr float kStandUp = -1.5707964f;

} // namespace

const char* ExplosionModelName(int kind)
{
    return kind >= 0 && kind < ExplosionManager::kKindCount ? kModelNames[kind] : "";
}

ExplosionManager::~ExplosionManager() = default;

void ExplosionManager::AddExplosion(const float position[2], int kind, int colour)
{
    if (kind < 0 || kind >= kKindCount)
        return;
    const RenderObject* prototype = GUISystem::Instance()->FindModel(kModelNames[kind]);
    if (prototype == nullptr) {
        LOG_WARNING("ExplosionManager: model %s not registered; no explosion of kind %d", kModelNames[kind], kind);
        return;
    }
    Entry entry;
    // A copy for each explosion, so that several of one kind can run at different points of the
    // animation.
    entry.model = cSharedPtr<RenderObject>(new RenderObject(*prototype));
    entry.model->GetShaderInstance().SetPosition(0, static_cast<float>(TextureFrameOfColour(colour)));
    entry.model->m_animation.SetAnimation("main");
    entry.model->m_animation.Play();
    Matrix4 rotation;
    rotation.MakeRotationX(kStandUp);
    Matrix4 translation;
    translation.MakeTranslation(Vector3 { position[0], position[1], 0.0f });
    // The model is turned about its own origin first and moved afterwards. In the opposite order
    // the turn would swing the position too, taking (100, 50, 0) out of the board's plane.
    rotation.Multiply(entry.matrix, translation);
    m_entries.push_back(entry);
}

void ExplosionManager::AddItem(const float position[2], ChipItem* layer)
{
    Entry entry;
    entry.layer = cSharedPtr<ChipItem>(layer);
    // Update drops a layer that is not enabled, so it has to be enabled for its animation to be
    // seen at all.
    layer->SetEnabled(true);
    layer->StartDisappear();
    entry.matrix.MakeTranslation(Vector3 { position[0], position[1], 0.0f });
    m_entries.push_back(entry);
}

void ExplosionManager::Update()
{
    for (std::size_t i = 0; i < m_entries.size();) {
        Entry& entry = m_entries[i];
        // A model is finished when its animation stops, a layer when it is no longer enabled. The
        // test precedes the entry's update, so an effect that ends during this frame's update
        // stays listed until the next one.
        const bool finished
            = entry.model ? entry.model->m_animation.m_playing == 0 : (!entry.layer || !entry.layer->IsEnabled());
        if (finished) {
            // Erasing moves the next entry into slot i, so the index stays put; `entry` no longer
            // refers to the erased effect.
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (entry.model)
            entry.model->Update();
        else
            entry.layer->Update();
        ++i;
    }
}

void ExplosionManager::Render()
{
    RenderSystem* system = RenderManager::Instance()->GetRenderSystem();
    for (const Entry& entry : m_entries) {
        system->SetWorldTransform(entry.matrix);
        if (entry.model)
            entry.model->Render();
        else if (entry.layer && entry.layer->IsEnabled())
            entry.layer->Render(1);
    }
}
