#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameFadedMenu.h"
#include "game/framework/HintManager.h"

#include <string>
#include <vector>

// The trophy room: a stand per trophy, empty or with its bronze, silver or gold trophy after
// the current profile's grades. Stands named in "add_trophy" before a Show are revealed one
// after another with a sound and their animations; a click (after a moment) ends a reveal.
// Hovering a stand shows its help.
class TrophyScreen final : public GameFramework::GameFadedMenu
{
public:
    enum Phase : int { SHOWING = 0, WAITING = 1, HIDING = 2 };
    // Before this, a click does not end a reveal.
    static constexpr float kClickDelay = 0.5f;

    TrophyScreen();
    ~TrophyScreen() override;

    bool HandleInput() override;
    bool WorkingStep(float dt) override;
    // A room already shown only takes the new name.
    void Show() override;

    void OnBack(GUIWindow*);
    void OnHint(GameFramework::sHintCallback& hint);

    const std::vector<std::string>& GetPending() const { return m_pending; }
    const std::vector<GUIWindow*>& GetRevealing() const { return m_revealing; }
    int GetPhase() const { return m_phase; }
    GameFramework::GameForm* GetPopup() const { return m_popup; }

private:
    void StartReveal();
    void PlayOn(const char* animation, bool loop);

    std::vector<GUIWindow*> m_inactive;
    std::vector<GUIWindow*> m_bronze;
    std::vector<GUIWindow*> m_silver;
    std::vector<GUIWindow*> m_gold;
    std::vector<GUIWindow*> m_decorations;
    std::vector<std::string> m_pending;
    std::vector<GUIWindow*> m_revealing;
    int m_phase { SHOWING };
    float m_click_delay { 0.0f };
    GameFramework::HintManager m_hints;
    GameFramework::GameForm* m_popup { nullptr };
    GUIWindow* m_back_button { nullptr };
    cResourcePtr<cSoundResource> m_sound;
};
