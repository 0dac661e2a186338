#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/Vector3.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/sound/cSoundResource.h"
#include "game/framework/HintManager.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AnimationController;
class FlyBonus;
class GameItems;
class GameLogic;
class GUIStatic;
class GUIWindow;
class GUIWindowParticle;
class RenderObject;
struct FlyingItem;
struct LevelRecord;

namespace GameFramework {
class GameForm;
}

// Steps one flask controller toward a target frame at 12 frames per second; the result is the
// position as a share of the current animation's frame range (0 for a range of no length).
float StepAnimationToward(AnimationController& controller, float dt, float target);

// The in-game panel around the board and the scorekeeper of a level: score with its popups,
// the clock with its medal marks, the mana flask, coins and keys with their flights, and the
// two flags that end a level (goal reached, time up). Children of the layout that are missing
// are logged once and their uses skipped.
class GamePanel final : public Singletone<GamePanel>
{
public:
    GamePanel();
    ~GamePanel() override;

    void StartLevel(const LevelRecord& level);
    void Show();
    void Hide();
    void Update(float dt);
    void AddTime(float dt);
    // A position of (0, 0, 0) shows no popup.
    void AddScore(int points, const Vector3& position);
    void AddFlyBonus(const Vector3& position, int points);
    void ClosePopups();
    void RaiseItems();
    GUIWindow* GetSandWindow() const { return m_sand_window; }
    void ShakeScreen();
    bool IsLastLevel() const;
    // Grades only rise; a new grade opens the trophy room through the stage flow.
    void AwardTrophy(const std::string& name, int grade);

    // The colour and the position of the chip that paid it are not used.
    void AddMana(int colour, const Vector3& position, float amount);
    // Returns the mana the flask shows while its animation catches up.
    float DrainMana(float amount);
    // x = -1000 counts the coins without a flight.
    void AddCoins(float x, float y, int count, float delay, bool play_sound);
    void CollectKey(int colour, float x, float y);
    void OnItemArrived(const FlyingItem& item);
    void SetKeysText(int collected, int total);
    void SandBonus();

    // A chain of n matches: its praise and bonus text, and the "combo" trophy from 5 on.
    void ShowCombo(int length);
    void HideCombo();
    bool IsMenuOpen() const;
    void OnMenuButton(GUIWindow*);
    void OnBackToGame(GUIWindow*);
    void OnHelp(GUIWindow*);
    void OnFullScreen(GUIWindow* box);
    void OnExitToMenu(GUIWindow*);
    GameFramework::GameForm* GetMenu() const { return m_menu; }
    GameFramework::GameForm* GetComboPopup(int index) const { return m_combo_popups[static_cast<std::size_t>(index)]; }
    GameFramework::GameForm* GetCurrentComboPopup() const { return m_current_combo_popup; }

    // Follows the mana: lights the totems it reaches and pays the coins of empty slots.
    void RefreshTotems();
    void OnTotemChecked(GUIWindow* icon);
    // A cast has ended: a selected totem used the mana up.
    void UncheckTotems();
    void ReleasePendingTotem();
    void EndTotemTutorial();
    void RegisterIconHint(GUIWindow* window, const std::string& text_id);
    void OnIconHint(GameFramework::sHintCallback& hint);

    static constexpr int kSlotCount = 5;
    // Null when the layout lacks the window.
    GUIWindow* GetTotemIcon(int slot) const { return m_totem_icons[static_cast<std::size_t>(slot)]; }
    GUIWindow* GetInactiveIcon(int slot) const { return m_inactive_icons[static_cast<std::size_t>(slot)]; }
    GUIWindow* GetTotemCoin(int slot) const { return m_totem_coins[static_cast<std::size_t>(slot)]; }
    GameFramework::GameForm* GetHintForm() const { return m_hint_form; }
    std::size_t GetTotemParticleCount() const { return m_totem_particles.size(); }

    GameFramework::GameForm* GetPanelForm() const { return m_panel_form; }
    GameItems* GetItems() const { return m_items; }
    const std::vector<std::unique_ptr<FlyBonus>>& GetScorePopups() const { return m_score_popups; }
    int GetMedalStage() const { return m_medal_stage; }

    bool m_active { false };
    bool m_goal_reached { false };
    bool m_time_up { false };
    bool m_start_pending { false };
    int m_mana_fills { 0 };
    float m_level_time { 0.0f };
    float m_mana_maximum { 0.0f };
    int m_key_total { 0 };
    float m_used_time { 0.0f };
    float m_mana { 0.0f };
    int m_ready_totems { 0 };
    // Lets chips that score in the same frame play their sound once.
    int m_frame_counter { 0 };
    int m_keys_collected { 0 };
    int m_coins { 0 };
    int m_score { 0 };
    int m_selected_totem { -1 };
    bool m_totem_shown { false };
    // Set by the stage flow when a level starts; every call through it is skipped while null.
    GameLogic* m_stage_flow { nullptr };

private:
    // A missing child is logged once and gives null.
    GUIWindow* Child(const std::string& name);
    GUIStatic* StaticChild(const std::string& name);
    AnimationController* ChildController(const std::string& name);
    void SetChildText(GUIWindow* window, const std::string& text);
    void PlayPanel(const std::string& animation);
    void SetFlaskPositions(float position);
    bool InStageState(int state) const;
    bool IsComboPopupUp() const;
    int SlotOfTotem(int totem) const;
    bool SlotHoldsTotem(int slot) const;
    int CoinsBonusLevel() const;
    static void SetShown(GUIWindow* window, bool shown);
    // The centre of the window's model; the origin without one.
    static Vector3 ModelCentre(GUIWindow* window);

    std::array<cResourcePtr<cSoundResource>, 5> m_sounds;
    cResourcePtr<cSoundResource> m_time_ending_sound;
    bool m_time_ending_started { false };
    std::array<cResourcePtr<cSoundResource>, 3> m_totem_ready_sounds;
    std::array<cResourcePtr<cSoundResource>, 3> m_combo_sounds;
    std::vector<std::unique_ptr<FlyBonus>> m_score_popups;
    std::vector<std::unique_ptr<GUIWindowParticle>> m_totem_particles;
    GameFramework::HintManager m_icon_hints;
    GameFramework::GameForm* m_hint_form { nullptr };
    std::array<GUIWindow*, kSlotCount> m_totem_icons {};
    std::array<GUIWindow*, kSlotCount> m_inactive_icons {};
    // Slot 0 uses "coin4", slot 4 "coin0".
    std::array<GUIWindow*, kSlotCount> m_totem_coins {};
    // "level_1", "level_2", "level_3" marks by slot; missing ones are null.
    std::array<std::array<GUIWindow*, kSlotCount>, 3> m_level_marks {};
    // The totem number of each slot.
    std::array<int, kSlotCount> m_slot_totems { 2, 3, 1, 4, 0 };
    GUIWindow* m_pending_totem_icon { nullptr };
    GameFramework::GameForm* m_panel_form { nullptr };
    GameFramework::GameForm* m_menu { nullptr };
    GameFramework::GameForm* m_help_window { nullptr };
    std::array<GameFramework::GameForm*, 3> m_combo_popups {};
    GameFramework::GameForm* m_current_combo_popup { nullptr };
    GUIWindow* m_crystal_place { nullptr };
    std::array<GUIWindow*, 3> m_key_texts {};
    GUIWindow* m_sand_window { nullptr };
    GameItems* m_items { nullptr };
    AnimationController* m_clock_arrow { nullptr };
    AnimationController* m_clock_shade { nullptr };
    // colba_full, colba_full_top, bubbles_top, bubbles_mana.
    std::array<AnimationController*, 4> m_flask {};
    int m_medal_stage { -1 };
    GUIStatic* m_score_text { nullptr };
    GUIStatic* m_level_name_text { nullptr };
    GUIStatic* m_coins_text { nullptr };
    std::set<std::string> m_missing_reported;
};
