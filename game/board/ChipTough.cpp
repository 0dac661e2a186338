/*
 * Puts a breakable layer with its own model over a chip. Clone makes each layer from a prototype,
 * copying the model so that layers animate and take colours separately. A hit ends in OnChipHit,
 * which clears the chip's tough attribute and leaves an explosion and a sound behind.
 */
#include "game/board/ChipTough.h"

#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Chip.h"
#include "game/board/ExplosionManager.h"

namespace {

constexpr int kBrokenExplosion = 2;

} // namespace

ChipTough::ChipTough()
    : ChipItem(nullptr)
    , m_model(CopyRegisteredModel("chips\\chips\\i_tough"))
    , m_sound("audio\\game\\chip_tough_destroy")
{}

ChipTough::ChipTough(const ChipTough& prototype, const int* attributes)
    : ChipItem(attributes)
    , m_model(std::make_unique<RenderObject>(*prototype.m_model))
    , m_sound(prototype.m_sound)
{
    // Shows this layer's own colour on the freshly copied model; the prototype's constructor
    // passes no attributes and leaves this step out.
    Refresh();
}

ChipTough::~ChipTough() = default;

ChipItem* ChipTough::Clone(const int* attributes)
{
    return new ChipTough(*this, attributes);
}

void ChipTough::PlayAnimation(const std::string& name)
{
    PlayModelAnimation(*m_model, name);
}

void ChipTough::SetAnimationLoop(const std::string& name, bool loop)
{
    m_model->m_animation.SetLoop(name, loop);
}

void ChipTough::Update()
{
    m_model->Update();
}

void ChipTough::Render(int)
{
    m_model->Render();
}

void ChipTough::Refresh()
{
    ShowColour(*m_model, m_attributes[kChipColour]);
}

void ChipTough::SetColour(const float rgba[4])
{
    m_model->m_color = Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}

// Clearing the mark is what spares the chip, as only a chip still marked after its hit bursts. The
// flag passed in is ignored, and the result is true whether or not the chip is spared.
bool ChipTough::OnChipHit(bool, Chip* chip)
{
    // The totem bomb breaks the tough and destroys the chip in the same hit.
    if (chip->GetDestroyReason() != kDestroyBombSpell)
        chip->SetMarked(false);
    chip->SetAttribute(kChipTough, 0);
    const Vector3 position = chip->GetPosition();
    const float at[2] { position.x, position.y };
    ExplosionManager::Instance()->AddExplosion(at, kBrokenExplosion, chip->GetAttribute(kChipColour));
    cSoundManager::Instance()->Play(m_sound, SoundLoop::Once);
    return true;
}
