/*
 * Animates a bomb and sets it off. A prototype loads the model sets, and a chip's copy takes just
 * the set for the player's upgrade level. Switching the copy on plays "appear", which Update
 * carries over into "working". A hit on a marked chip leaves a detached copy with the explosion
 * manager and calls the kind's Explode.
 */
#include "game/board/ChipBombLayer.h"

#include "engine/gui/SceneResource.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Chip.h"
#include "game/board/ExplosionManager.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"

#include <algorithm>

namespace {

// What a detached copy reads: no colour, no extras.
const int kNoAttributes[kChipAttributeCount] {};

void PlaySound(const cResourcePtr<cSoundResource>& sound)
{
    if (!sound)
        return;
    cSoundManager* sounds = cSoundManager::Instance();
    // Several bombs appearing together share one sound, because a sound still playing is not
    // started again.
    if (!sounds->IsPlaying(sound))
        sounds->Play(sound, SoundLoop::Once);
}

} // namespace

ChipBombLayer::ChipBombLayer(const ChipBombKind& kind)
    : ChipItem(nullptr)
    , m_kind(&kind)
    , m_appear_sound(kind.appear_sound)
    , m_power_up_sound(kind.power_up_sound)
{
    for (std::size_t i = 0; i < m_model_sets.size(); ++i) {
        const cResourcePtr<SceneResource> scene(kind.scenes[i]);
        // A scene that is not available leaves its set without models.
        if (scene)
            m_model_sets[i].LoadBombModels(*scene);
    }
}

ChipBombLayer::ChipBombLayer(const ChipBombLayer& prototype, const int* attributes)
    : ChipItem(attributes)
    , m_kind(prototype.m_kind)
    , m_set_index(ModelSetIndex(prototype.m_kind->upgrade))
    , m_appear_sound(prototype.m_appear_sound)
    , m_power_up_sound(prototype.m_power_up_sound)
{
    // The level is read once, at cloning, so a later upgrade does not change this layer.
    const auto index = static_cast<std::size_t>(m_set_index);
    m_model_sets[index].CopyFrom(prototype.m_model_sets[index]);
}

ChipBombLayer::ChipBombLayer(const ChipBombLayer& detonating, Detached)
    : ChipItem(kNoAttributes)
    , m_kind(detonating.m_kind)
    , m_set_index(detonating.m_set_index)
{
    // The index is taken over, not worked out again, because this is the one set the source layer
    // has filled.
    const auto index = static_cast<std::size_t>(m_set_index);
    m_model_sets[index].CopyFrom(detonating.m_model_sets[index]);
}

ChipBombLayer::~ChipBombLayer() = default;

int ChipBombLayer::ModelSetIndex(int upgrade)
{
    const Profile* profile = CurrentProfile;
    if (profile == nullptr || upgrade < 0 || static_cast<std::size_t>(upgrade) >= profile->m_upgrades.size())
        return 0;
    const int level = profile->m_upgrades[static_cast<std::size_t>(upgrade)].level;
    // Levels up to 2 give set 0, level 3 gives set 1, and level 4 or more gives set 2.
    return std::clamp(level - 2, 0, kModelSets - 1);
}

void ChipBombLayer::Update()
{
    ChipModelGroup& set = m_model_sets[static_cast<std::size_t>(m_set_index)];
    // The models advance before the flags are tested, so an animation that ends in this call is
    // noticed at once.
    set.Update();
    if (!m_enabled)
        return;
    if (m_appearing) {
        // Each model goes on with "working" once "appear" has run out.
        if (!set.ContinueWith("working"))
            m_appearing = false;
    } else if (m_disappearing) {
        m_disappearing = !set.HasFinished("disappear", "");
        if (!m_disappearing)
            SetEnabled(false);
    }
}

void ChipBombLayer::Render(int)
{
    m_model_sets[static_cast<std::size_t>(m_set_index)].Render();
}

void ChipBombLayer::SetEnabled(const bool& enabled)
{
    const bool was = m_enabled;
    m_enabled = enabled;
    // Each refresh of the chip switches its layers on again, so only a real change from off to on
    // may restart "appear".
    if (was || !enabled)
        return;
    PlaySound(m_appear_sound);
    m_appearing = true;
    m_disappearing = false;
    ChipModelGroup& set = m_model_sets[static_cast<std::size_t>(m_set_index)];
    set.SetAnimationLoop("appear", false);
    set.PlayAnimation("appear");
}

bool ChipBombLayer::IsBusy()
{
    return m_disappearing;
}

void ChipBombLayer::StartDisappear()
{
    m_appearing = false;
    m_disappearing = true;
    m_model_sets[static_cast<std::size_t>(m_set_index)].PlayAnimation("disappear");
}

void ChipBombLayer::SetColour(const float rgba[4])
{
    m_model_sets[static_cast<std::size_t>(m_set_index)].SetColour(rgba);
}

bool ChipBombLayer::OnChipHit(bool marked, Chip* chip)
{
    // An unmarked chip keeps its bomb, and the hit counts as unused.
    if (!marked)
        return false;
    const Vector3 at = chip->GetPosition();
    const float position[2] { at.x, at.y };
    // The chip stays marked and goes with its bomb.
    chip->SetAttribute(kChipBomb, 0);
    if (m_power_up_sound)
        cSoundManager::Instance()->Play(m_power_up_sound, SoundLoop::Once);
    ExplosionManager::Instance()->AddItem(position, MakeDetached());
    // Without a profile the explosion still starts, with a reach of 0.
    const float reach = CurrentProfile != nullptr ? CurrentProfile->GetUpgradeValue(m_kind->upgrade) : 0.0f;
    Explode(*chip, position, reach);
    GamePanel::Instance()->ShakeScreen();
    return true;
}
