#include "game/board/ChipItem.h"

#include "game/board/Chip.h"

namespace {

const int kNoAttributes[kChipAttributeCount] {};

} // namespace

ChipItem::ChipItem(const int* attributes)
    : m_attributes(attributes != nullptr ? attributes : kNoAttributes)
{
}

void ChipItem::PlayAnimation(const std::string&)
{
}

void ChipItem::SetAnimationLoop(const std::string&, bool)
{
}

void ChipItem::Update()
{
}

void ChipItem::RenderGlow(float)
{
}

void ChipItem::SetEnabled(const bool& enabled)
{
    m_enabled = enabled;
}

bool ChipItem::IsBusy()
{
    return false;
}

bool ChipItem::OnChipHit(bool, Chip*)
{
    return false;
}

void ChipItem::StartDisappear()
{
}

void ChipItem::Refresh()
{
}

float ChipItem::GetAnimationFrame()
{
    return 0.0f;
}

void ChipItem::StartGlint(float)
{
}

void ChipItem::Reset()
{
}
