#include "game/screens/ShopButton.h"

#include "engine/core/cTimerManager.h"
#include "engine/render/RenderObject.h"

#include <algorithm>

namespace {

using NoTextGetter = cSharedPtr<cDelegate<std::string&>>;

} // namespace

ShopButton::ShopButton(const std::string& name, GUIWindow* parent)
    : GUIButton(name, parent)
{
    PropertyMap& properties = GetProperties();
    // The empty getter leaves these two names without a read function; setting one runs the lookup
    // at once.
    properties.BindFunctions<std::string>("selector", NoTextGetter(), MakeDelegate(this, &ShopButton::OnSelector));
    properties.BindFunctions<std::string>("button_hit", NoTextGetter(), MakeDelegate(this, &ShopButton::OnButtonHit));
    properties.BindValue<bool>("wait", &m_wait);
}

ShopButton::~ShopButton() = default;

GUIWindow* ShopButton::FindSibling(const std::string& name) const
{
    // A button without a parent gets null, which leaves that selector or hit window unset.
    return GetParent() ? GetParent()->FindChild(name) : nullptr;
}

bool ShopButton::Update()
{
    if (GUIWindow* other = StandIn())
        return other->Update();
    return GUIButton::Update();
}

bool ShopButton::HandleInput()
{
    if (m_wait)
        return false;
    if (GUIWindow* other = StandIn())
        return other->HandleInput();
    return GUIButton::HandleInput();
}

bool ShopButton::Render()
{
    const bool result = GUIButton::Render();
    if (m_selector)
        FadeSelector();
    return result;
}

void ShopButton::FadeSelector()
{
    // The button's own state, not GetState, which always reads normal.
    const int state = GetButtonState();
    Color color = m_selector->GetColor();
    if (state > 0 && color.a < 1.0f) {
        color.a = 1.0f;
    } else if (state == 0 && color.a > 0.0f) {
        const float dt = cTimerManager::Exists() ? cTimerManager::Instance()->dt : 0.0f;
        // The rate is 3.6 a second, so a 0.1 s frame takes alpha from 1 to 0.64. The clamp ends at
        // exactly 0, which the visibility test below compares with.
        color.a = std::max(0.0f, color.a - kSelectorFadeRate * dt);
    }
    m_selector->SetColor(color, true);
    m_selector->SetVisible(IsEnabled() && (state > 0 || color.a != 0.0f));
}

bool ShopButton::HitTest(const float ray[6])
{
    // Without a hit window the button's own model is tested; a window with no model is never hit.
    const GUIWindow* target = m_hit_window ? m_hit_window : this;
    const RenderObject* model = target->GetVisual().GetModel();
    return model != nullptr && model->m_box.IntersectsSegment(ray);
}

GUIWindow* CreateShopButtonWindow(const std::string& name, GUIWindow* parent)
{
    return new ShopButton(name, parent);
}
