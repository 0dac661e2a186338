#pragma once

#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"

#include <string>

class GUIWindow;
class OrvalescaShop;

// One of the shop's three totem slots: locked or open, the icon of the goods placed in it,
// which fades in at the goods row and flies into the slot, and a button that empties it and
// takes the goods out of the player's slot lists.
class OrvalescaShopSlot
{
public:
    // Phases of the icon.
    enum Phase : int { STILL = 0, FADING_IN = 1, FLYING = 2 };
    static constexpr int kNoGoods = 13;
    // Icon cells of the slot's grid.
    static constexpr int kLockedIcon = 5;
    static constexpr int kEmptyIcon = 7;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFlightSeconds = 1.0f;

    OrvalescaShopSlot(OrvalescaShop* shop, const std::string& name);
    virtual ~OrvalescaShopSlot();

    void SetOpen(bool open);
    // Without flight when the goods is none or the start is the origin.
    void SetGoods(int goods, const Vector3& start);
    void Update();
    void OnClick(GUIWindow*);

    GUIWindow* GetButton() const { return m_button; }
    GUIWindow* GetIcon() const { return m_icon; }
    int GetGoods() const { return m_goods; }
    bool IsOpen() const { return m_open; }
    int GetPhase() const { return m_phase; }
    // The icon cell the slot shows now.
    int IconNumber() const;

private:
    void SetIconColor(float alpha);
    void PlaceIcon(float share);

    OrvalescaShop* m_shop { nullptr };
    GUIWindow* m_button { nullptr };
    GUIWindow* m_icon { nullptr };
    int m_goods { kNoGoods };
    bool m_open { false };
    cResourcePtr<cSoundResource> m_cancel_sound;
    Vector3 m_target;
    Vector3 m_start;
    float m_timer { 0.0f };
    int m_phase { STILL };
};
