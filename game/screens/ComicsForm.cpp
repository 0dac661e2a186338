#include "game/screens/ComicsForm.h"

#include "engine/core/InputManager.h"
#include "engine/core/Matrix4.h"
#include "engine/gui/GUIStatic.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/cSoundSystem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kLeftButton = 0x200;
constexpr std::int32_t kAnyKey = 0x1FF;

} // namespace

ComicsForm::ComicsForm(const std::string& layout, bool endWithoutFade, GUIWindow* parent, bool clickSkips)
    : GameForm("comics", parent)
    , m_end_without_fade(endWithoutFade)
    , m_click_skips(clickSkips)
{
    SetLayout(layout);
    m_caption = new GUIStatic("press key", this);
    Matrix4 place;
    place.MakeTranslation(Vector3 { 0.0f, 10.0f, 0.0f });
    m_caption->SetWorldMatrix(place);
    m_caption->SetAlignment("cb");
    m_caption->SetProperty("font_id", "23");
    m_caption->SetProperty("text_id", "HIT_MOUSE_BUTTON_TO_CONTINUE");
    m_caption->SetVisible(false);
}

ComicsForm::~ComicsForm() = default;

void ComicsForm::Show()
{
    if (cSoundSystem::Exists())
        cSoundSystem::Instance()->PlayMusic(cResourcePtr<cSoundResource>("audio\\music\\comics"));
    m_caption->SetColor(Color { 1.0f, 1.0f, 1.0f, 0.0f }, true);
    m_continue = false;
    m_caption_shown = false;
    m_fade_alpha = 1.0f;
    GameForm::Show();
    if (GetParent() != nullptr) {
        m_previous_capture = GetParent()->GetCapturedChild();
        GetParent()->SetCapture(this);
    }
    Update();
}

void ComicsForm::Hide()
{
    GameForm::Hide();
    ReleaseCapture();
}

void ComicsForm::ReleaseCapture()
{
    if (GetParent() != nullptr && GetParent()->GetCapturedChild() == this)
        GetParent()->SetCapture(m_previous_capture);
}

bool ComicsForm::HandleInput()
{
    if (InputManager::Exists()) {
        const InputManager* input = InputManager::Instance();
        const std::uint8_t* before = input->GetPreviousState(InputManager::SLOT_MOUSE);
        // A button held since the pictures ran counts as well.
        const bool down = input->IsKeyDown(kLeftButton) || (before != nullptr && before[kLeftButton & 0xFF] != 0);
        if (m_caption_shown) {
            m_continue = m_continue || down || input->IsKeyPressed(kAnyKey);
        } else if (m_click_skips && input->IsKeyPressed(kLeftButton)) {
            for (GUIWindow* child : GetChildren()) {
                RenderObject* model = child->GetVisual().GetModel();
                if (model == nullptr)
                    continue;
                const float p = model->m_animation.m_position;
                model->m_animation.m_position = kFrameBlock * (std::floor(p / kFrameBlock) + 1.0f);
            }
        }
    }
    return GameForm::HandleInput();
}

bool ComicsForm::WorkingStep(float dt)
{
    if (GameForm::WorkingStep(dt)) {
        m_caption->SetVisible(true);
        Color color = m_caption->GetColor();
        color.a = std::clamp(color.a + dt, 0.0f, 1.0f);
        m_caption->SetColor(color, true);
        m_caption_shown = true;
    }
    if (!m_caption_shown || !m_continue)
        return false;
    if (!m_end_without_fade) {
        m_fade_alpha = std::clamp(m_fade_alpha - dt, 0.0f, 1.0f);
        SetColor(Color { 1.0f, 1.0f, 1.0f, m_fade_alpha }, true);
        if (m_fade_alpha > 0.0f)
            return false;
    }
    // A form that ends by itself gives the input back as its Hide does.
    ReleaseCapture();
    return true;
}
