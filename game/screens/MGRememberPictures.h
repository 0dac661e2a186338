#pragma once

#include "game/screens/MGCommon.h"

#include <vector>

// "minigame_2", a memory game: in each deal two covers open for three seconds over three
// pictures of icons drawn at random, then close; the player clicks those three among the icons
// on the board. Three right clicks put them out of play, a wrong one puts them back and deals
// again. Solved when fewer than four icons are left to draw.
class MGRememberPictures final : public MGCommon
{
public:
    enum Phase : int { WAITING = 0, OPENING = 1, SHOWING = 2, CLOSING = 3, PLAYING = 4, SOLVED = 5 };
    static constexpr int kDrawn = 3;
    static constexpr float kFirstWait = 1.0f;
    static constexpr float kShowSeconds = 3.0f;
    // Light a second an icon gains or loses.
    static constexpr float kLightSpeed = 2.0f;

    MGRememberPictures();
    ~MGRememberPictures() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    void Show() override;
    // Lights the icon left in the pool, when there is one.
    void OnSolved() override;

    struct Icon {
        GUIWindow* on { nullptr };
        GUIWindow* off { nullptr };
        bool out_of_play { false };
        bool clickable { true };
        float light { 0.0f };
    };

    int GetPhase() const { return m_phase; }
    const std::vector<int>& GetPool() const { return m_pool; }
    const std::vector<int>& GetDrawn() const { return m_drawn; }
    const std::vector<Icon>& GetIcons() const { return m_icons; }
    int GetFound() const { return m_found; }

private:
    void Deal();
    void PlayCovers(bool forward);
    void SetCoversForward();
    bool CoversMoving() const;

    std::vector<Icon> m_icons;
    std::vector<GUIWindow*> m_covers;
    std::vector<GUIWindow*> m_pictures;
    std::vector<int> m_pool;
    std::vector<int> m_drawn;
    int m_found { 0 };
    int m_phase { WAITING };
    float m_timer { 0.0f };
    cResourcePtr<cSoundResource> m_showpics_sound;
    cResourcePtr<cSoundResource> m_click_sound;
    cResourcePtr<cSoundResource> m_wrong_sound;
};
