/*
 * Drives the icon of one shop slot through fading in, flying and standing still. SetGoods starts
 * the run, Update advances it on one countdown timer that both moving phases share, and OnClick
 * empties the slot through SetGoods again. The icon cell is worked out afresh by IconNumber
 * whenever the goods or the open flag change. The two windows come from the shop by name, and the
 * methods that run before or without them check for null.
 */
#include "game/screens/OrvalescaShopSlot.h"

#include "engine/core/Matrix4.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/Profile.h"
#include "game/screens/OrvalescaShop.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// True when the number was in the list.
bool RemoveNumber(std::vector<std::int32_t>& list, int number)
{
    // Every copy of the number goes: 3 taken from {3, 5, 3} leaves {5}. The result is read before
    // erase, which invalidates the iterator.
    const auto end = std::remove(list.begin(), list.end(), number);
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
}

} // namespace

OrvalescaShopSlot::OrvalescaShopSlot(OrvalescaShop* shop, const std::string& name)
    : m_shop(shop)
    , m_cancel_sound("audio\\game\\shop_totem_cancel")
{
    m_button = shop->FindChild(name + "_b");
    m_icon = shop->FindChild(name);
    // The slot starts without goods and not open, so this sets the locked icon.
    SetGoods(kNoGoods, Vector3 {});
}

OrvalescaShopSlot::~OrvalescaShopSlot() = default;

int OrvalescaShopSlot::IconNumber() const
{
    // The lock wins over the goods: a slot that is not open shows the locked cell whatever it
    // holds.
    if (!m_open)
        return kLockedIcon;
    if (m_goods == kNoGoods)
        return kEmptyIcon;
    return OrvalescaShop::GoodsIcon(m_goods);
}

void OrvalescaShopSlot::SetIconColor(float alpha)
{
    m_icon->SetColor(Color { 1.0f, 1.0f, 1.0f, alpha }, true);
}

void OrvalescaShopSlot::PlaceIcon(float share)
{
    Matrix4 matrix;
    // The matrix holds only an offset from the slot: share 1 puts the icon at the start, 0 at the
    // target.
    matrix.MakeTranslation((m_start - m_target) * share);
    m_icon->SetWorldMatrix(matrix);
}

void OrvalescaShopSlot::SetOpen(bool open)
{
    // Stored before the window check, so the flag holds without windows too, and before IconNumber
    // reads it below.
    m_open = open;
    if (!m_button || !m_icon)
        return;
    m_button->SetVisible(open);
    m_button->SetEnable(true);
    m_icon->SetVisible(true);
    m_icon->SetProperty("icon", std::to_string(IconNumber()));
}

void OrvalescaShopSlot::SetGoods(int goods, const Vector3& start)
{
    if (!m_button || !m_icon) {
        m_goods = goods;
        return;
    }
    m_goods = goods;
    m_button->SetVisible(goods != kNoGoods);
    m_button->SetEnable(true);
    m_icon->SetVisible(true);
    m_target = OrvalescaShop::ModelPosition(m_icon);
    m_start = start;
    m_phase = FADING_IN;
    m_timer = kFadeSeconds;
    // A spent timer gives full alpha at once, and equal ends give a zero offset. The phases still
    // run, so clicks are ignored until the motionless flight has passed.
    if (goods == kNoGoods || (start.x == 0.0f && start.y == 0.0f && start.z == 0.0f)) {
        m_timer = 0.0f;
        m_start = m_target;
    }
    m_icon->SetProperty("icon", std::to_string(IconNumber()));
    m_icon->SetMoveToFront(false);
    m_button->SetMoveToFront(false);
    PlaceIcon(1.0f);
    SetIconColor((kFadeSeconds - m_timer) * 2.0f);
}

void OrvalescaShopSlot::Update()
{
    if (!m_icon)
        return;
    const float dt = cTimerManager::Exists() ? cTimerManager::Instance()->dt : 0.0f;
    m_timer -= dt;
    if (m_phase == FADING_IN) {
        // The factor 2 is one over the fade time: with 0.25 s left of 0.5 the alpha is 0.5.
        float alpha = (kFadeSeconds - m_timer) * 2.0f;
        if (alpha >= 1.0f) {
            m_phase = FLYING;
            m_timer = kFlightSeconds;
            alpha = 1.0f;
        }
        SetIconColor(alpha);
    } else if (m_phase == FLYING) {
        if (m_timer <= 0.0f) {
            m_phase = STILL;
            // Zeroed so that the last step puts the icon exactly on the target rather than past
            // it.
            m_timer = 0.0f;
        }
        PlaceIcon(m_timer / kFlightSeconds);
    }
}

void OrvalescaShopSlot::OnClick(GUIWindow*)
{
    // A moving icon can't be taken out; only a settled one reacts.
    if (m_phase != STILL)
        return;
    bool removed = false;
    if (CurrentProfile != nullptr) {
        // Goods 8 to 12 are totems and 5 to 7 upgrades, each with its own list in the profile.
        // Other numbers touch no list, so no sound plays, but the slot is emptied all the same.
        if (m_goods >= 8 && m_goods <= 12)
            removed = RemoveNumber(CurrentProfile->m_slot_totems, OrvalescaShop::GoodsToTotem(m_goods));
        else if (m_goods >= 5 && m_goods <= 7)
            removed = RemoveNumber(CurrentProfile->m_slot_upgrades, OrvalescaShop::GoodsToUpgrade(m_goods));
    }
    if (removed && m_cancel_sound && cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_cancel_sound, SoundLoop::Once);
    SetGoods(kNoGoods, Vector3 {});
}
