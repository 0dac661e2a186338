#include "game/board/ChipIce.h"

#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Chip.h"
#include "game/board/ExplosionManager.h"

namespace {

constexpr int kBrokenExplosion = 1;

} // namespace

ChipIce::ChipIce()
    : ChipItem(nullptr)
    , m_model(CopyRegisteredModel("chips\\chips\\i_ice"))
    , m_sound("audio\\game\\chip_ice_destroy")
{}

ChipIce::ChipIce(const ChipIce& prototype, const int* attributes)
    : ChipItem(attributes)
    , m_model(std::make_unique<RenderObject>(*prototype.m_model))
    , m_sound(prototype.m_sound)
{
    Refresh();
}

ChipIce::~ChipIce() = default;

ChipItem* ChipIce::Clone(const int* attributes)
{
    return new ChipIce(*this, attributes);
}

void ChipIce::Update()
{
    m_model->Update();
}

void ChipIce::Render(int)
{
    m_model->Render();
}

void ChipIce::Refresh()
{
    ShowColour(*m_model, m_attributes[kChipColour]);
}

void ChipIce::SetColour(const float rgba[4])
{
    m_model->m_color = Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}

bool ChipIce::OnChipHit(bool, Chip* chip)
{
    // The totem bomb breaks the ice and destroys the chip in the same hit.
    if (chip->GetDestroyReason() != kDestroyBombSpell)
        chip->SetMarked(false);
    chip->SetAttribute(kChipIce, 0);
    const Vector3 position = chip->GetPosition();
    const float at[2] { position.x, position.y };
    ExplosionManager::Instance()->AddExplosion(at, kBrokenExplosion, chip->GetAttribute(kChipColour));
    cSoundManager::Instance()->Play(m_sound, SoundLoop::Once);
    return true;
}
