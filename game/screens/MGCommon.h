#pragma once

#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/GameFadedMenu.h"

#include <string>

class GameLogic;

// The frame every minigame shares: a faded modal form under "user", the "complete" pop-up with
// its sound once the puzzle is solved, the minigame's help when shown, and "back_button",
// which leaves for the main menu. The stage flow learns how a minigame ended from its
// visibility, its property "to_main_menu" and the profile's table of solved minigames.
class MGCommon : public GameFramework::GameFadedMenu
{
public:
    // The stage flow sets the owner right after construction; without one no help is shown.
    MGCommon(const std::string& name, GUIWindow* parent);
    // A pop-up still playing is left to finish under "user"; one that is hidden goes with the
    // minigame.
    ~MGCommon() override;

    // Writes the profile file first, then shows the form and asks for the help.
    void Show() override;
    // The sound and the pop-up.
    virtual void OnSolved();
    // "to_main_menu" = "true", and the minigame hides; it is not marked solved.
    void OnBackClick(GUIWindow*);

    void SetOwner(GameLogic* owner) { m_owner = owner; }
    GameLogic* GetOwner() const { return m_owner; }
    GameFramework::GameForm* GetPopup() const { return m_popup; }
    int GetHintKind() const { return m_hint_kind; }

protected:
    bool IsPopupShown() const;
    // The profile's table gets the minigame as solved, and the form hides.
    void Finish();
    // The layout, the hint kind and the back button, as every minigame's constructor starts.
    void Build(const char* layout, int hintKind);
    static void PlaySound(const cResourcePtr<cSoundResource>& sound);
    // The GUI's cursor, at z = 0.
    static Vector3 CursorPoint();
    // The first mouse button went down (up) in this frame.
    static bool LeftWentDown();
    static bool LeftWentUp();
    // The centre of the window's model box; the origin without a model.
    static Vector3 BoxCentre(const GUIWindow* window);
    // The world matrix, and the model's box placed with it at once, so that the box is right
    // within the same frame rather than after the next render.
    static void PlaceWorld(GUIWindow* window, const Matrix4& world);
    // A pure translation that puts the centre of the model's own box on the point.
    static void PlaceCentreAt(GUIWindow* window, const Vector3& point);
    static void SetOwnColor(GUIWindow* window, const Color& color) { window->SetColor(color, true); }

    GameLogic* m_owner { nullptr };
    GameFramework::GameForm* m_popup { nullptr };
    int m_hint_kind { 0 };
    cResourcePtr<cSoundResource> m_complete_sound;
};
