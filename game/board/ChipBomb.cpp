/*
 * Holds one layer for each bomb kind and passes calls on to the one the bomb attribute selects.
 * Refresh makes that choice, so it has to run after a clone or an attribute change and before
 * SetEnabled, Update or Render can reach the right kind.
 */
#include "game/board/ChipBomb.h"

#include "game/board/Chip.h"
#include "game/board/ChipBombCross.h"
#include "game/board/ChipBombDiscard.h"
#include "game/board/ChipBombSimple.h"

ChipBomb::ChipBomb()
    : ChipItem(nullptr)
{
    // The index is the bomb attribute's value, and entry 0 stays null for a chip without a bomb.
    m_variants[1] = std::make_unique<ChipBombSimple>();
    m_variants[2] = std::make_unique<ChipBombCross>();
    m_variants[3] = std::make_unique<ChipBombDiscard>();
}

ChipBomb::ChipBomb(const ChipBomb& prototype, const int* attributes)
    : ChipItem(attributes)
{
    for (std::size_t i = 0; i < m_variants.size(); ++i) {
        if (prototype.m_variants[i])
            m_variants[i].reset(prototype.m_variants[i]->Clone(attributes));
    }
    // This is null, so the copy shows nothing until its first Refresh.
    m_current_variant = m_variants[0].get();
}

ChipBomb::~ChipBomb() = default;

ChipItem* ChipBomb::Clone(const int* attributes)
{
    return new ChipBomb(*this, attributes);
}

void ChipBomb::Update()
{
    if (m_current_variant != nullptr)
        m_current_variant->Update();
}

void ChipBomb::Render(int pass)
{
    if (m_current_variant != nullptr)
        m_current_variant->Render(pass);
}

void ChipBomb::SetEnabled(const bool& enabled)
{
    m_enabled = enabled;
    for (const auto& variant : m_variants) {
        if (variant)
            variant->SetEnabled(variant.get() == m_current_variant);
    }
}

bool ChipBomb::IsBusy()
{
    return m_current_variant != nullptr && m_current_variant->IsBusy();
}

bool ChipBomb::OnChipHit(bool marked, Chip* chip)
{
    return m_current_variant != nullptr && m_current_variant->OnChipHit(marked, chip);
}

void ChipBomb::Refresh()
{
    const int bomb = m_attributes[kChipBomb];
    // Values 1 to 3 pick a kind; 0, or a value outside the array such as 4, gives null.
    m_current_variant = bomb >= 0 && bomb < kVariantCount ? m_variants[static_cast<std::size_t>(bomb)].get() : nullptr;
}

void ChipBomb::SetColour(const float rgba[4])
{
    if (m_current_variant != nullptr)
        m_current_variant->SetColour(rgba);
}

void ChipBomb::Reset()
{
    // The kinds that are not current are reset too, so no old state returns with a later bomb.
    for (const auto& variant : m_variants) {
        if (variant)
            variant->Reset();
    }
}
