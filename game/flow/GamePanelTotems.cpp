// The panel's totem slots and their icon hints.
#include "game/flow/GamePanel.h"

#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowParticle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/cParticleResource.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Cell.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/Selector.h"
#include "game/flow/GameLogic.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"

#include <algorithm>
#include <cmath>

namespace {

// Prompt numbers double as indexes into the profile's m_hints_shown, so each use checks the length
// of that list first.
constexpr int kTotemPrompt = 25;
constexpr int kTotemChoicePrompt = 27;
// Stage state while the player is led through a first totem. GameScreen holds back the panel's
// Update while it lasts.
constexpr int kTotemLessonState = 30;

} // namespace

// Accepts null, so callers can pass layout children that were not found.
void GamePanel::SetShown(GUIWindow* window, bool shown)
{
    if (window)
        window->SetVisible(shown);
}

// With the slots holding 2, 3, 1, 4, 0, totem 4 gives slot 3. A number in no slot gives -1, which
// callers must test before indexing.
int GamePanel::SlotOfTotem(int totem) const
{
    const auto found = std::find(m_slot_totems.begin(), m_slot_totems.end(), totem);
    return found == m_slot_totems.end() ? -1 : static_cast<int>(found - m_slot_totems.begin());
}

// The profile lists totem numbers, not slots, so the slot is translated first: slot 0 looks for
// totem 2. The slot must be 0 to 4.
bool GamePanel::SlotHoldsTotem(int slot) const
{
    if (!CurrentProfile)
        return false;
    const int totem = m_slot_totems[static_cast<std::size_t>(slot)];
    const auto& placed = CurrentProfile->m_slot_totems;
    return std::find(placed.begin(), placed.end(), totem) != placed.end();
}

// Without a profile or bonuses the level is 0, which keeps the slot coins hidden and pays nothing.
int GamePanel::CoinsBonusLevel() const
{
    if (!CurrentProfile || CurrentProfile->m_bonuses.empty())
        return 0;
    return CurrentProfile->m_bonuses[0].level;
}

// Slots are touched only when the number of ready ones changes, so this can be called several
// times a frame, as GameScreen does from its step and its drawing.
void GamePanel::RefreshTotems()
{
    if (!m_active)
        return;
    const float share = m_mana_maximum > 0.0f ? m_mana / m_mana_maximum : 0.0f;
    // Rounding down lights a slot only when its whole fifth is filled: mana 50 of 120 gives 5 *
    // 0.417 = 2.08, so 2 slots. The clamp keeps the loops below inside the arrays.
    const int ready = std::clamp(static_cast<int>(std::floor(static_cast<float>(kSlotCount) * share)), 0, kSlotCount);
    if (ready != m_ready_totems) {
        const int coins_level = CoinsBonusLevel();
        int k = 0;
        for (int slot = 0; slot < ready; ++slot) {
            const std::size_t s = static_cast<std::size_t>(slot);
            GUIWindow* icon = m_totem_icons[s];
            if (!SlotHoldsTotem(slot)) {
                SetShown(m_totem_coins[s], false);
                continue;
            }
            // k counts the ready slots that hold a totem, lit earlier or not, so the third and
            // later ones share the last sound.
            const std::size_t sound = static_cast<std::size_t>(std::min(k, 2));
            ++k;
            // An icon already visible was lit before; skipping it keeps the particle and the sound
            // to one per lighting.
            if (!icon || icon->IsVisible())
                continue;
            const Vector3 centre = ModelCentre(icon);
            const std::size_t prompt = static_cast<std::size_t>(kTotemPrompt);
            if (CurrentProfile && prompt < CurrentProfile->m_hints_shown.size()
                && !CurrentProfile->m_hints_shown[prompt] && m_stage_flow) {
                m_stage_flow->ShowTutorialHint(kTotemPrompt, false, Vector3(centre.x - 40.0f, centre.y, centre.z));
                m_stage_flow->SetState(kTotemLessonState);
                // Input stays off until OnTotemChecked turns it on again, so a totem has to be
                // chosen before play goes on.
                if (Selector::Exists())
                    Selector::Instance()->m_input_enabled = false;
            }
            auto particle = std::make_unique<GUIWindowParticle>(
                icon, cResourcePtr<cParticleResource>("particle systems\\totem_active"), 0.0f);
            particle->SetPosition(centre);
            m_totem_particles.push_back(std::move(particle));
            if (cSoundManager::Exists())
                cSoundManager::Instance()->Play(m_totem_ready_sounds[sound], SoundLoop::Once);
            icon->SetVisible(true);
        }
        for (int slot = ready; slot < kSlotCount; ++slot) {
            const std::size_t s = static_cast<std::size_t>(slot);
            SetShown(m_totem_icons[s], false);
            SetShown(m_totem_coins[s], coins_level >= 2);
        }
        if (CurrentProfile) {
            // Must follow the loop above, which shows the coin of each slot out of reach without
            // asking whether a totem is placed there.
            for (const int totem : CurrentProfile->m_slot_totems) {
                const int slot = SlotOfTotem(totem);
                if (slot < 0)
                    continue;
                SetShown(m_totem_coins[static_cast<std::size_t>(slot)], false);
                SetShown(m_inactive_icons[static_cast<std::size_t>(slot)], true);
                m_totem_shown = true;
            }
        }
        // Coins are paid only when the count rises, and only if the topmost ready slot shows no
        // icon. Bonus level 3 gives factor 2, so reaching 4 slots pays 8 coins.
        if (ready > m_ready_totems && ready > 0) {
            GUIWindow* icon = m_totem_icons[static_cast<std::size_t>(ready - 1)];
            if (!icon || !icon->IsVisible()) {
                const int factor = coins_level >= 2 && coins_level <= 4 ? coins_level - 1 : 0;
                // A slot without its icon window still pays, from the panel's corner.
                const Vector3 from = ModelCentre(icon);
                if (factor > 0)
                    AddCoins(from.x, from.y, factor * ready, 0.0f, true);
            }
        }
        // Stored last, because the payment above compares with the old count.
        m_ready_totems = ready;
    }
    DrainMana(0.0f);
}

void GamePanel::OnTotemChecked(GUIWindow* icon)
{
    if (InStageState(kTotemLessonState)) {
        const std::size_t prompt = static_cast<std::size_t>(kTotemChoicePrompt);
        // Once the choice prompt has been shown, another click in the lesson only checks the icon
        // again, so the chosen totem cannot be switched off.
        if (CurrentProfile && prompt < CurrentProfile->m_hints_shown.size() && CurrentProfile->m_hints_shown[prompt]) {
            if (icon)
                icon->SetProperty("checked", "true");
            return;
        }
        m_stage_flow->CloseOverlays();
        if (ChipManager::Exists() && Selector::Exists()) {
            if (Chip* chip = ChipManager::Instance()->FindChip(1, 1, false)) {
                Cell* cell = chip->GetCell();
                if (cell)
                    m_stage_flow->ShowTutorialHint(
                        kTotemChoicePrompt, false, Vector3(cell->GetX(), cell->GetY(), 0.0f));
                // A chip without a cell clears the forced cell instead of leaving an older one in
                // force.
                Selector::Instance()->m_forced_cell = cell;
            }
        }
        m_stage_flow->SetState(kTotemLessonState);
        if (Selector::Exists())
            Selector::Instance()->m_input_enabled = true;
    }
    // The choice is rebuilt from nothing: cleared, the other icons unchecked, then taken from this
    // icon if it is checked. Unchecking the icon therefore leaves -1.
    m_selected_totem = -1;
    for (GUIWindow* other : m_totem_icons)
        if (other && other != icon)
            other->SetProperty("checked", "false");
    if (icon && icon->GetProperty("checked") == "true") {
        m_pending_totem_icon = icon;
        // The icon's place in the array is its slot, so the icon of slot 3 selects totem 4.
        const auto found = std::find(m_totem_icons.begin(), m_totem_icons.end(), icon);
        if (found != m_totem_icons.end())
            m_selected_totem = m_slot_totems[static_cast<std::size_t>(found - m_totem_icons.begin())];
    }
}

void GamePanel::UncheckTotems()
{
    // Must be tested before the selection is cleared. Without a selected totem the mana stays as
    // it is.
    if (m_selected_totem != -1)
        m_mana = 0.0f;
    m_selected_totem = -1;
    for (GUIWindow* icon : m_totem_icons)
        if (icon)
            icon->SetProperty("checked", "false");
}

void GamePanel::ReleasePendingTotem()
{
    if (!m_pending_totem_icon)
        return;
    // The icon is unchecked before the call, so that OnTotemChecked finds nothing checked and
    // clears the selection. The pointer is dropped last because the call sets or needs it.
    m_pending_totem_icon->SetProperty("checked", "false");
    OnTotemChecked(m_pending_totem_icon);
    m_pending_totem_icon = nullptr;
}

void GamePanel::EndTotemTutorial()
{
    if (!InStageState(kTotemLessonState))
        return;
    m_stage_flow->CloseOverlays();
    // Lifts the restriction to one cell that OnTotemChecked set for the lesson.
    if (Selector::Exists())
        Selector::Instance()->m_forced_cell = nullptr;
}

void GamePanel::RegisterIconHint(GUIWindow* window, const std::string& text_id)
{
    if (!window)
        return;
    GameFramework::HintEntry entry;
    entry.handler = MakeDelegate(this, &GamePanel::OnIconHint);
    // The text id travels as the entry's id; OnIconHint puts the id it receives into the popup.
    entry.id = text_id;
    m_icon_hints.Register(window, entry);
}

// One popup form serves the registered icons, with its text exchanged for each hint.
void GamePanel::OnIconHint(GameFramework::sHintCallback& hint)
{
    hint.popup = m_hint_form;
    if (GUIWindow* text = m_hint_form->FindChild("icons_popup_text"))
        text->SetProperty("text_id", hint.id);
    if (GUIWindow* parent = m_hint_form->GetParent())
        m_hint_form->SetParent(parent);
}
