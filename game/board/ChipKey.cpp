#include "game/board/ChipKey.h"

#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ExplosionManager.h"
#include "game/flow/GamePanel.h"

namespace {

constexpr int kDoubleKeyExplosion = 3;

} // namespace

ChipKey::ChipKey()
    : ChipItem(nullptr)
{}

ChipKey::ChipKey(const int* attributes)
    : ChipItem(attributes)
    , m_appear_delay(static_cast<float>(RandomInt() % 500) * 0.001f)
{
    m_glint_group.CopyFrom(ChipManager::Instance()->GetGlintGroup());
    CopyCrystal();
}

ChipKey::~ChipKey() = default;

ChipItem* ChipKey::Clone(const int* attributes)
{
    return new ChipKey(attributes);
}

void ChipKey::CopyCrystal()
{
    const int colour = m_attributes[kChipColour];
    if (colour >= 0 && colour < kChipColourCount)
        m_key_group.CopyFrom(ChipManager::Instance()->GetCrystalGroup(colour));
}

void ChipKey::Update()
{
    if (m_appear_delay >= 0.0f) {
        m_appear_delay -= cTimerManager::Instance()->dt;
        return;
    }
    m_key_group.Update();
    if (!m_glint_pending)
        return;
    m_glint_delay -= cTimerManager::Instance()->dt;
    if (m_glint_group.IsPlaying()) {
        m_glint_group.Update();
        m_glint_pending = m_glint_group.IsPlaying();
    } else if (m_glint_delay < 0.0f) {
        m_glint_group.PlayAnimation("working");
        m_glint_pending = m_glint_group.IsPlaying();
    }
}

void ChipKey::Render(int pass)
{
    if (m_appear_delay >= 0.0f || pass == 0)
        return;
    if (m_glint_group.IsPlaying())
        m_glint_group.Render();
    m_key_group.Render();
}

void ChipKey::StartGlint(float delay)
{
    if (m_glint_pending)
        return;
    m_glint_pending = true;
    m_glint_delay = delay;
}

void ChipKey::Refresh()
{
    // A fresh copy restarts the crystal's animation from the prototype's.
    CopyCrystal();
}

void ChipKey::SetColour(const float rgba[4])
{
    m_key_group.SetColour(rgba);
}

bool ChipKey::OnChipHit(bool marked, Chip* chip)
{
    if (!marked)
        return false;
    const Vector3 position = chip->GetPosition();
    const int colour = chip->GetAttribute(kChipColour);
    switch (chip->GetAttribute(kChipKey)) {
    case 1:
        GamePanel::Instance()->CollectKey(colour, position.x, position.y);
        chip->SetAttribute(kChipKey, 0);
        return true;
    case 2: {
        GamePanel::Instance()->CollectKey(colour, position.x, position.y);
        chip->SetMarked(false);
        chip->SetAttribute(kChipKey, 1);
        const float at[2] { position.x, position.y };
        ExplosionManager::Instance()->AddExplosion(at, kDoubleKeyExplosion, colour);
        return true;
    }
    default:
        return false;
    }
}
