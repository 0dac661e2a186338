#include "game/board/ChipItem.h"

#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "game/board/Chip.h"

namespace {

const int kNoAttributes[kChipAttributeCount] {};

} // namespace

ChipItem::ChipItem(const int* attributes)
    : m_attributes(attributes != nullptr ? attributes : kNoAttributes)
{}

void ChipItem::PlayAnimation(const std::string&)
{}

void ChipItem::SetAnimationLoop(const std::string&, bool)
{}

void ChipItem::Update()
{}

void ChipItem::RenderGlow(float)
{}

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
{}

void ChipItem::Refresh()
{}

float ChipItem::GetAnimationFrame()
{
    return 0.0f;
}

void ChipItem::StartGlint(float)
{}

void ChipItem::Reset()
{}

std::unique_ptr<RenderObject> ChipItem::CopyRegisteredModel(const std::string& name)
{
    const RenderObject* prototype = GUISystem::Instance()->FindModel(name);
    if (prototype == nullptr) {
        LOG_WARNING("Chip layers: model %s not registered; the layer draws nothing", name.c_str());
        return std::make_unique<RenderObject>();
    }
    return std::make_unique<RenderObject>(*prototype);
}

void ChipItem::PlayModelAnimation(RenderObject& model, const std::string& name)
{
    AnimationController& animation = model.m_animation;
    if (animation.m_ranges.count(name) == 0)
        return;
    if (animation.m_current_name != name)
        animation.SetAnimation(name);
    if (animation.m_playing == 0)
        animation.Play();
}

void ChipItem::ShowColour(RenderObject& model, int colour)
{
    model.GetShaderInstance().SetPosition(0, static_cast<float>(TextureFrameOfColour(colour)));
}
