#include "game/board/ChipMain.h"

#include "engine/render/RenderObject.h"
#include "game/board/Chip.h"

ChipMain::ChipMain()
    : ChipItem(nullptr)
    , m_models { CopyRegisteredModel("chips\\chips\\i_chip"), CopyRegisteredModel("chips\\chips\\i_key_single") }
    , m_current_model(m_models[0].get())
    , m_highlight_model(CopyRegisteredModel("chips\\chips_2\\w_highlight_2"))
{}

ChipMain::ChipMain(const ChipMain& prototype, const int* attributes)
    : ChipItem(attributes)
    , m_models { std::make_unique<RenderObject>(*prototype.m_models[0]),
        std::make_unique<RenderObject>(*prototype.m_models[1]) }
    , m_highlight_model(std::make_unique<RenderObject>(*prototype.m_highlight_model))
{
    Refresh();
    // The chip's next refresh picks the model for its key.
    m_current_model = m_models[0].get();
}

ChipMain::~ChipMain() = default;

ChipItem* ChipMain::Clone(const int* attributes)
{
    return new ChipMain(*this, attributes);
}

void ChipMain::PlayAnimation(const std::string& name)
{
    for (const auto& model : m_models)
        PlayModelAnimation(*model, name);
}

void ChipMain::SetAnimationLoop(const std::string& name, bool loop)
{
    for (const auto& model : m_models)
        model->m_animation.SetLoop(name, loop);
}

void ChipMain::Update()
{
    m_current_model->Update();
    m_highlight_model->Update();
}

void ChipMain::Render(int)
{
    m_current_model->Render();
}

void ChipMain::RenderGlow(float intensity)
{
    m_highlight_model->m_color = Color { 1.0f, 1.0f, 1.0f, intensity };
    m_highlight_model->Render();
}

void ChipMain::Refresh()
{
    m_current_model = m_models[m_attributes[kChipKey] != 0 ? 1 : 0].get();
    ShowColour(*m_current_model, m_attributes[kChipColour]);
    ShowColour(*m_highlight_model, m_attributes[kChipColour]);
}

float ChipMain::GetAnimationFrame()
{
    return m_current_model->m_animation.m_position;
}

void ChipMain::SetColour(const float rgba[4])
{
    m_current_model->m_color = Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}
