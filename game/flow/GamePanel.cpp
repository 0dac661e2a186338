/*
 * Runs the in-game panel: level clock, mana flask, score, coins, keys, totem slots, combo popups
 * and the pause menu. StartLevel resets the shared counters from the level record and the current
 * profile, and Update then advances the clock, medal stages and popups once per call. Coins and
 * keys travel as flying items, so their counters change in OnItemArrived rather than when the
 * flight is launched. Score, mana, coin and combo changes can all reach AwardTrophy, which stores
 * the grade and switches the stage flow to the trophy screen, held back while a combo popup is up.
 */
#include "game/flow/GamePanel.h"

#include "engine/core/InputManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/gui/GUIWindowParticle.h"
#include "engine/gui/TextTable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cParticleResource.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/CellManager.h"
#include "game/board/Path.h"
#include "game/flow/FlyBonus.h"
#include "game/flow/FlyingItem.h"
#include "game/flow/GameItems.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"
#include "game/framework/GameOptions.h"
#include "game/screens/HelpWindow.h"

#include <algorithm>
#include <cmath>

using GameFramework::GameForm;

namespace {

// The values index both kSoundNames and m_sounds, so the two lists must keep the same order.
enum Sound : std::size_t { CRYSTAL_FINISH = 0, COIN_FINISH, MANA, COIN_START, SCORE_COUNT };

constexpr const char* kSoundNames[] = {
    "audio\\game\\crystal_finish",
    "audio\\game\\coin_finish",
    "audio\\game\\mana",
    "audio\\game\\coin_start",
    "audio\\game\\score_count",
};

constexpr int kFillBonus = 1500;
// Rate at which StepAnimationToward moves a flask animation; at 12 frames per second a frame time
// of 0.05 s moves it 0.6 frames.
constexpr float kFlaskFramesPerSecond = 12.0f;
// Passed as x to AddCoins to mean that the coins have no place on screen to fly from. It is
// compared exactly, so callers must pass this very value.
constexpr float kNoFlightX = -1000.0f;
constexpr float kMergeDistance = 100.0f;
constexpr int kKeyEffect = 11;
constexpr int kCoinEffect = 12;
constexpr unsigned kKeyCurveSegments = 30;
constexpr int kEscapeKey = 0x001;

constexpr const char* kIconHints[]
    = { "icon_bomb_popup", "icon_time_popup", "icon_explosion_popup", "icon_shuffle_popup", "icon_discard_popup" };

// The position of a name here is its index in the profile's m_trophies and the number in the
// "trophy" config value, so reordering the list would reassign grades already earned.
constexpr const char* kTrophyNames[]
    = { "no_spells", "levels", "combo", "scores", "records", "luck", "wins", "coins", "complete", "mana" };

// The span of the current animation in frames.
float RangeLength(const AnimationController& controller)
{
    const auto found = controller.m_ranges.find(controller.m_current_name);
    if (found == controller.m_ranges.end())
        return 0.0f;
    return static_cast<float>(found->second.last) - static_cast<float>(found->second.first);
}

// Levels 0 and 1 of the upgrade tables hold 0, which means no change.
float UpgradeFactor(const std::vector<float>& table, const Profile* profile, std::size_t bonus)
{
    if (!profile || bonus >= profile->m_bonuses.size())
        return 1.0f;
    const int level = profile->m_bonuses[bonus].level;
    if (level < 0 || static_cast<std::size_t>(level) >= table.size())
        return 1.0f;
    const float factor = table[static_cast<std::size_t>(level)];
    return factor == 0.0f ? 1.0f : factor;
}

// A private copy of a model the GUI data registered, or null (logged) when there is none.
std::unique_ptr<RenderObject> CopyGuiModel(const std::string& name)
{
    RenderObject* source = GUISystem::Exists() ? GUISystem::Instance()->FindModel(name) : nullptr;
    if (!source) {
        LOG_WARNING("GamePanel: model %s not registered", name.c_str());
        return nullptr;
    }
    return std::make_unique<RenderObject>(*source);
}

} // namespace

// Gives the zero vector when the window or its model is missing, so a flight aimed at it still
// gets a valid end point, at the origin.
Vector3 GamePanel::ModelCentre(GUIWindow* window)
{
    if (!window || !window->GetVisual().GetModel())
        return {};
    return window->GetVisual().GetModel()->m_box.GetCenter();
}

// Moves the position toward target by at most one time step and returns it as a fraction of the
// animation's length. The min and max against target stop it from overshooting and swinging back
// and forth around the goal.
float StepAnimationToward(AnimationController& controller, float dt, float target)
{
    if (controller.m_position != target) {
        const float step = kFlaskFramesPerSecond * dt;
        if (controller.m_position < target)
            controller.m_position = std::min(controller.m_position + step, target);
        else
            controller.m_position = std::max(controller.m_position - step, target);
        controller.m_position = std::max(controller.m_position, 0.0f);
    }
    const float length = controller.m_duration * controller.m_speed;
    // An animation of no length is at its start; dividing would give NaN.
    if (!(length > 0.0f))
        return 0.0f;
    return controller.m_position / length;
}

GamePanel::GamePanel()
    : m_time_ending_sound("audio\\game\\time_ending")
{
    GUIWindow* parent
        = GUIWindowManager::Exists() ? GUIWindowManager::Instance()->GetWindow("game_panel_window") : nullptr;
    m_panel_form = new GameForm("game_panel_form", parent);
    m_panel_form->SetLayout("gui\\game_panel\\game_panel");

    m_hint_form = new GameForm("hint", nullptr);
    // The hint text is laid out as part of the panel but is moved under its own form, so it can be
    // shown and hidden separately from the panel.
    if (GUIWindow* text = Child("icons_popup_text"))
        text->SetParent(m_hint_form);

    for (int i = 0; i < kSlotCount; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i);
        m_totem_icons[slot] = Child("totem_" + std::to_string(i));
        RegisterIconHint(m_totem_icons[slot], kIconHints[slot]);
    }
    // Mark index 0 comes from the children named "level_1" and is shown for totem level 2, index 1
    // for level 3 and so on; StartLevel subtracts 2 from the totem level to match. The inner loop
    // stops at the shorter of the two lists, so missing children leave entries unset.
    for (std::size_t mark = 0; mark < m_level_marks.size(); ++mark) {
        std::vector<GUIWindow*> marks;
        m_panel_form->CollectNumberedChildren("level_" + std::to_string(mark + 1), marks, 0);
        for (std::size_t slot = 0; slot < marks.size() && slot < m_level_marks[mark].size(); ++slot)
            m_level_marks[mark][slot] = marks[slot];
    }
    for (int i = 0; i < kSlotCount; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i);
        m_inactive_icons[slot] = Child("totem_inactive_" + std::to_string(i));
        RegisterIconHint(m_inactive_icons[slot], kIconHints[slot]);
        // The coin children are numbered in the opposite direction to the slots: slot 0 takes the
        // highest coin number and the last slot takes "coin0".
        m_totem_coins[slot] = Child("coin" + std::to_string(kSlotCount - 1 - i));
    }

    m_menu = new GameFramework::GameOptions("gui\\windows\\game_menu", nullptr);
    m_menu->SetVisible(false);
    m_menu->SetChildEvent("exit_to_menu", "on_click", MakeDelegate(this, &GamePanel::OnExitToMenu));
    m_menu->SetChildEvent("back_to_game", "on_click", MakeDelegate(this, &GamePanel::OnBackToGame));
    m_menu->SetChildEvent("help_button", "on_click", MakeDelegate(this, &GamePanel::OnHelp));
    m_menu->SetChildEvent("full_screen", "on_click", MakeDelegate(this, &GamePanel::OnFullScreen));
    m_help_window = new HelpWindow();

    if (GUIWindow* back = Child("sand_back"))
        m_sand_window = new GUIWindow("sand", back);
    m_items = new GameItems(GUIWindowManager::Instance()->GetWindow("user"));

    for (GUIWindow* icon : m_totem_icons)
        if (icon)
            icon->SetEvent("on_click", MakeDelegate(this, &GamePanel::OnTotemChecked));

    for (std::size_t i = 0; i < m_combo_popups.size(); ++i) {
        m_combo_popups[i] = new GameForm("combo_" + std::to_string(i), nullptr);
        m_combo_popups[i]->SetLayout("gui\\windows\\combo_" + std::to_string(i));
        m_combo_sounds[i] = cResourcePtr<cSoundResource>("audio\\game\\popup_combo_" + std::to_string(i));
    }
    // Points at a real popup from the start, because IsComboPopupUp, HideCombo and OnExitToMenu
    // dereference it without a null check, possibly before any combo was made.
    m_current_combo_popup = m_combo_popups[0];

    m_crystal_place = Child("crystal_place");
    m_key_texts = { Child("keys_left"), Child("keys_center"), Child("keys_right") };

    m_clock_shade = ChildController("clock_shade2");
    m_clock_arrow = ChildController("clock_arrow");
    // The order matters to DrainMana, which addresses these four by index. Entries can be null
    // when a child or its model is missing, so each use checks them.
    m_flask = { ChildController("colba_full"), ChildController("colba_full_top"), ChildController("bubbles_top"),
        ChildController("bubbles_mana") };
    m_score_text = StaticChild("score");
    m_level_name_text = StaticChild("level_name");
    m_coins_text = StaticChild("coins_number");
    if (m_clock_arrow)
        m_clock_arrow->SetAnimation("main");
    for (AnimationController* flask : m_flask)
        if (flask)
            flask->SetAnimation("main");

    for (std::size_t i = 0; i < m_sounds.size(); ++i)
        m_sounds[i] = cResourcePtr<cSoundResource>(kSoundNames[i]);
    if (GUIWindow* menu_button = Child("menu_button"))
        menu_button->SetEvent("on_click", MakeDelegate(this, &GamePanel::OnMenuButton));
    for (std::size_t i = 0; i < m_totem_ready_sounds.size(); ++i)
        m_totem_ready_sounds[i] = cResourcePtr<cSoundResource>("audio\\game\\totem_ready_" + std::to_string(i));
}

GamePanel::~GamePanel()
{
    // Popups delete their captions only while the window tree stands (they check).
    m_score_popups.clear();
    // At exit the window tree, and the icons the effects stand on, may be gone already.
    if (!GUIWindowManager::Exists())
        for (auto& particle : m_totem_particles)
            particle->DetachWindow();
    m_totem_particles.clear();
}

// Returns null for an unknown name and logs it the first time only; m_missing_reported remembers
// the names, since some lookups repeat during play.
GUIWindow* GamePanel::Child(const std::string& name)
{
    GUIWindow* child = m_panel_form ? m_panel_form->FindChild(name) : nullptr;
    if (!child && m_missing_reported.insert(name).second)
        LOG_WARNING("GamePanel: the panel has no child %s", name.c_str());
    return child;
}

GUIStatic* GamePanel::StaticChild(const std::string& name)
{
    return dynamic_cast<GUIStatic*>(Child(name));
}

// The pointer refers to a member inside the child's model, so it is valid only as long as that
// child keeps the same model object.
AnimationController* GamePanel::ChildController(const std::string& name)
{
    GUIWindow* child = Child(name);
    if (!child)
        return nullptr;
    RenderObject* model = child->GetVisual().GetModel();
    if (!model) {
        if (m_missing_reported.insert(name + " model").second)
            LOG_WARNING("GamePanel: the panel's child %s has no model", name.c_str());
        return nullptr;
    }
    return &model->m_animation;
}

void GamePanel::SetChildText(GUIWindow* window, const std::string& text)
{
    if (window)
        window->SetProperty("text", text);
}

void GamePanel::PlayPanel(const std::string& animation)
{
    m_panel_form->PlayAnimation(animation);
}

void GamePanel::SetFlaskPositions(float position)
{
    for (AnimationController* flask : m_flask)
        if (flask)
            flask->m_position = position;
}

// False when no stage flow is attached, so the state checks in Update and AwardTrophy need no null
// test of their own.
bool GamePanel::InStageState(int state) const
{
    return m_stage_flow && m_stage_flow->GetState() == state;
}

// Prepares the panel for a new level. Counters are reset before the zero-amount AddScore and
// AddMana calls below, which rely on them, and the panel stays inactive until Show.
void GamePanel::StartLevel(const LevelRecord& level)
{
    m_pending_totem_icon = nullptr;
    m_totem_particles.clear();
    m_score_popups.clear();
    m_time_ending_started = false;
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Stop(m_time_ending_sound);
    m_selected_totem = -1;
    m_items->Clear();
    m_goal_reached = false;
    m_time_up = false;
    m_active = false;
    m_mana_fills = 0;

    // A total of 0 would make the goal count as reached with the first key, so 100 stands in when
    // there is no cell manager or it reports no keys.
    m_key_total = CellManager::Exists() ? CellManager::Instance()->GetKeyCount() : 0;
    if (m_key_total == 0)
        m_key_total = 100;
    const GameLogicConfig* config = GameLogicConfig::Instance();
    // The mana factor divides and the time factor multiplies, so a larger value helps the player
    // in both cases: 120 mana with factor 1.2 needs only 100, while 100 seconds with factor 1.2
    // become 120.
    m_mana_maximum = level.mana / UpgradeFactor(config->m_mana_factors, CurrentProfile, 2);
    m_level_time = level.time * UpgradeFactor(config->m_time_factors, CurrentProfile, 1);
    if (m_level_name_text)
        m_level_name_text->SetText(level.title);

    m_used_time = 0.0f;
    m_mana = 0.0f;
    m_score = CurrentProfile ? CurrentProfile->m_score : 0;
    m_coins = CurrentProfile ? CurrentProfile->m_coins : 0;
    m_keys_collected = 0;
    m_ready_totems = 0;

    const bool slot_coins = CoinsBonusLevel() >= 2;
    // Everything is hidden first, and the loop over the profile's totems then turns on what
    // applies. Slots that hold a totem lose their coin again there, so this order must stay.
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        for (const auto& marks : m_level_marks)
            SetShown(marks[slot], false);
        SetShown(m_totem_icons[slot], false);
        SetShown(m_inactive_icons[slot], false);
        SetShown(m_totem_coins[slot], slot_coins);
    }
    m_totem_shown = false;
    if (CurrentProfile) {
        for (const int totem : CurrentProfile->m_slot_totems) {
            // A negative slot means the totem has no place on the panel; it must be skipped before
            // the value is cast to an unsigned index.
            const int slot = SlotOfTotem(totem);
            if (slot < 0)
                continue;
            const std::size_t s = static_cast<std::size_t>(slot);
            SetShown(m_totem_coins[s], false);
            SetShown(m_inactive_icons[s], true);
            const std::size_t t = static_cast<std::size_t>(totem);
            const int totem_level = t < CurrentProfile->m_totems.size() ? CurrentProfile->m_totems[t].level : 0;
            if (totem_level >= 2 && totem_level <= 4)
                SetShown(m_level_marks[static_cast<std::size_t>(totem_level - 2)][s], true);
            m_totem_shown = true;
        }
    }

    // Adding zero redraws the score text from m_score. It cannot award a trophy, since a threshold
    // has to be crossed between the old and the new value, and the zero position suppresses the
    // flying popup.
    AddScore(0, Vector3());
    AddMana(0, Vector3(), 0.0f);
    SetKeysText(0, m_key_total);
    SetFlaskPositions(0.0f);

    PlayPanel("start");
    m_panel_form->Update();
    // Stage -1 makes the next Update play "gold" once before any time threshold is examined.
    m_medal_stage = -1;
    if (m_coins_text)
        m_coins_text->SetText(ToWString(m_coins));
    RaiseItems();
    // Update waits for the panel form to reach its WORKING state and then sets the clock and flask
    // animations to "main" again, once per level start.
    m_start_pending = true;
}

// Attaching the panel to its own parent again moves it to the end of the sibling list, so it draws
// above the other children.
void GamePanel::Show()
{
    m_active = true;
    m_panel_form->Show();
    m_panel_form->Update();
    if (GUIWindow* parent = m_panel_form->GetParent())
        m_panel_form->SetParent(parent);
}

// The looping time-ending sound is stopped here because Update starts it once and nothing ends it
// by itself.
void GamePanel::Hide()
{
    m_score_popups.clear();
    m_active = false;
    if (m_panel_form->IsVisible())
        m_panel_form->Hide();
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Stop(m_time_ending_sound);
}

bool GamePanel::IsComboPopupUp() const
{
    // A popup hidden with the panel stays in its disappearing state, as nothing steps it: that
    // is not one in the way (the records trophy comes over the main menu after play).
    return m_current_combo_popup->IsVisible() && m_current_combo_popup->GetState() != GameForm::HIDDEN;
}

void GamePanel::ClosePopups()
{
    if (m_hint_form && m_hint_form->IsVisible())
        m_hint_form->Hide();
    m_score_popups.clear();
}

void GamePanel::RaiseItems()
{
    // Re-attaching puts the window last among its siblings, so the flights draw on top.
    if (GUIWindow* parent = m_items->GetParent())
        m_items->SetParent(parent);
}

// Does nothing without a current profile, which also freezes the clock. Otherwise effects and
// popups are stepped first, then the time is advanced, and the medal stage is judged on the time
// just updated.
void GamePanel::Update(float dt)
{
    if (!CurrentProfile)
        return;
    for (auto& particle : m_totem_particles) {
        particle->Update();
        const ParticleSystem* system = particle->GetSystem();
        // An effect is finished only when it neither emits nor has live particles, so the last
        // particles can fade out. Finished entries are set to null here and erased after the loop,
        // which keeps the iteration valid.
        if (!system || (!system->m_emitting && system->m_live_count == 0))
            particle.reset();
    }
    std::erase(m_totem_particles, nullptr);
    if (InputManager::Exists() && InputManager::Instance()->IsKeyPressed(kEscapeKey))
        OnMenuButton(nullptr);
    if (m_start_pending && m_panel_form->GetState() == GameForm::WORKING) {
        for (AnimationController* controller : { m_clock_shade, m_clock_arrow })
            if (controller)
                controller->SetAnimation("main");
        for (AnimationController* flask : m_flask)
            if (flask)
                flask->SetAnimation("main");
        m_start_pending = false;
    }
    ++m_frame_counter;
    m_icon_hints.Update(dt);

    for (auto& popup : m_score_popups)
        if (popup->Update(dt))
            popup.reset();
    std::erase(m_score_popups, nullptr);

    // State 23 is where AwardTrophy and ShowCombo park the flow while a combo popup is up; once
    // the popup is gone the flow moves on to 24.
    if (!IsComboPopupUp() && InStageState(23))
        m_stage_flow->SetState(24);

    AddTime(dt);

    // Share of the level time already used; a level without time counts as fully used. The switch
    // moves at most one stage per call, so even a large time jump plays the animations in order.
    // For a 120-second level, silver starts after 40 s, bronze after 60 s, the single alarm after
    // 80 s and the looping alarm after 110 s.
    const float f = m_level_time > 0.0f ? m_used_time / m_level_time : 1.0f;
    switch (m_medal_stage) {
    case -1:
        PlayPanel("gold");
        m_medal_stage = 0;
        break;
    case 0:
        if (f > 1.0f / 3.0f) {
            PlayPanel("gold_end");
            PlayPanel("silver");
            m_medal_stage = 1;
        }
        break;
    case 1:
        if (f > 1.0f / 2.0f) {
            PlayPanel("silver_end");
            PlayPanel("bronze");
            m_medal_stage = 2;
        }
        break;
    case 2:
        if (f > 2.0f / 3.0f) {
            PlayPanel("bronze_end");
            m_panel_form->SetAnimationLoop("alarm", false);
            PlayPanel("alarm");
            m_medal_stage = 3;
        }
        break;
    case 3:
        if (f > 11.0f / 12.0f) {
            m_panel_form->SetAnimationLoop("alarm", true);
            PlayPanel("alarm");
            // The flag limits the looping sound to one start per level; StartLevel clears it.
            if (!m_time_ending_started) {
                m_time_ending_started = true;
                if (cSoundManager::Exists() && !cSoundManager::Instance()->IsPlaying(m_time_ending_sound))
                    cSoundManager::Instance()->Play(m_time_ending_sound, SoundLoop::Loop);
            }
            m_medal_stage = 4;
        }
        break;
    default:
        break;
    }
}

// Clamping keeps the used time between 0 and the level time, so a negative dt can give time back
// but never more than was used.
void GamePanel::AddTime(float dt)
{
    m_used_time = std::clamp(m_used_time + dt, 0.0f, m_level_time);
    // Exact comparison works because the clamp returns the limit itself once it is reached.
    // m_time_up is only set here and stays set until StartLevel, even if time is given back later.
    if (m_used_time == m_level_time)
        m_time_up = true;
    if (!(m_level_time > 0.0f))
        return;
    // The hand and the shade are placed directly from the used share instead of being played, so
    // they cannot drift from the real time.
    const float f = m_used_time / m_level_time;
    if (f > 0.0f) {
        for (AnimationController* controller : { m_clock_arrow, m_clock_shade })
            if (controller)
                controller->m_position = f * RangeLength(*controller);
    }
}

// A position of exactly zero means no flying popup, which the bonus calls use because they show
// their own text.
void GamePanel::AddScore(int points, const Vector3& position)
{
    // The sum is made in unsigned arithmetic, where overflow wraps instead of being undefined.
    // Testing the highest threshold first gives a single award for a big jump: 400000 to 1100000
    // passes two limits and awards grade 2 only.
    const unsigned s = static_cast<unsigned>(m_score);
    const unsigned t = s + static_cast<unsigned>(points);
    if (s < 2000000u && t >= 2000000u)
        AwardTrophy("scores", 3);
    else if (s < 1000000u && t >= 1000000u)
        AwardTrophy("scores", 2);
    else if (s < 500000u && t >= 500000u)
        AwardTrophy("scores", 1);
    m_score = static_cast<int>(t);
    if (m_score_text)
        m_score_text->SetText(ToWString(m_score));
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
        AddFlyBonus(position, points);
}

// Points scored close together in space are gathered into one popup: the first one that has not
// begun rising and lies less than 100 units away takes them. Otherwise a new popup is created.
void GamePanel::AddFlyBonus(const Vector3& position, int points)
{
    for (auto& popup : m_score_popups) {
        if (popup->GetState() < FlyBonus::RISING && popup->DistanceTo(position) < kMergeDistance) {
            popup->Add(position, points);
            return;
        }
    }
    m_score_popups.push_back(std::make_unique<FlyBonus>(m_panel_form, position, points));
}

// Only the amount is used. Reaching the maximum from below counts as one fill and pays the bonus;
// further mana while full is cut back to the maximum without paying again, until DrainMana has
// lowered it.
void GamePanel::AddMana(int, const Vector3&, float amount)
{
    const bool was_below = m_mana < m_mana_maximum;
    m_mana += amount;
    if (m_mana < m_mana_maximum)
        return;
    if (was_below) {
        ++m_mana_fills;
        // The first fill earns nothing; fills 2, 3 and 4 of the same level give grades 1, 2 and 3.
        if (m_mana_fills >= 2 && m_mana_fills <= 4)
            AwardTrophy("mana", m_mana_fills - 1);
        if (m_stage_flow && m_stage_flow->IsTrophyScreenSuspended())
            m_stage_flow->ReopenTrophyScreen();
        AddScore(kFillBonus, Vector3());
        // The text repeats the value of kFillBonus by hand, as in SandBonus, so all three must be
        // changed together.
        SetChildText(Child("mana_bonus_score"), "+1500");
        PlayPanel("mana");
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_sounds[MANA], SoundLoop::Once);
    }
    m_mana = m_mana_maximum;
}

// Takes mana away, not below zero, and moves the flask toward the new level. An amount of 0 still
// advances the animation, and the change becomes visible gradually at the flask's frame rate.
float GamePanel::DrainMana(float amount)
{
    m_mana = std::max(m_mana - amount, 0.0f);
    if (amount < -10000.0f)
        SetFlaskPositions(0.0f);
    // A flask of no mana at all stays empty instead of showing 0 / 0.
    const float fill = m_mana_maximum > 0.0f ? m_mana / m_mana_maximum : 0.0f;
    const float dt = cTimerManager::Exists() ? cTimerManager::Instance()->dt : 0.0f;
    float shown = 0.0f;
    // colba_full, colba_full_top, bubbles_mana, bubbles_top.
    for (std::size_t index : { 0u, 1u, 3u, 2u }) {
        AnimationController* flask = m_flask[index];
        if (flask)
            shown = std::max(shown, StepAnimationToward(*flask, dt, fill * RangeLength(*flask)));
    }
    // The result is the mana the flask currently shows, taken from the part furthest along, not
    // the stored m_mana. With a maximum of 200 and the fullest part at 0.4 of its length, it
    // returns 80.
    return shown * m_mana_maximum;
}

// The profile's collected total rises at once for all coins, while m_coins and its text rise one
// by one as the flights land. With a hidden panel or no start position there are no flights, so
// only the profile total changes.
void GamePanel::AddCoins(float x, float y, int count, float delay, bool play_sound)
{
    if (play_sound && cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_sounds[COIN_START], SoundLoop::Once);
    if (CurrentProfile) {
        const int c = CurrentProfile->m_coins_collected;
        const int d = c + count;
        CurrentProfile->m_coins_collected = d;
        if (c < 500 && d >= 500)
            AwardTrophy("coins", 1);
        else if (c < 1000 && d >= 1000)
            AwardTrophy("coins", 2);
        else if (c < 1500 && d >= 1500)
            AwardTrophy("coins", 3);
    }
    if (!m_panel_form->IsVisible() || x == kNoFlightX)
        return;
    const Vector3 target = ModelCentre(Child("coin"));
    const float speed = GameLogicConfig::Instance()->m_coin_speed;
    for (int i = 0; i < count; ++i) {
        auto path = std::make_unique<Path>();
        path->AddLine(Vector3(x, y, 0.0f), Vector3(target.x, target.y, 0.0f));
        auto model = CopyGuiModel("chips\\chips_2\\i_coin");
        if (model) {
            model->m_animation.SetAnimation("rotate");
            model->m_animation.Play();
        }
        // Must be set before each item is added. The coins leave 0.05 s apart: three coins with a
        // delay of 0.5 get 0.5, 0.55 and 0.6.
        m_items->m_next_delay = delay + 0.05f * static_cast<float>(i);
        m_items->AddParticleItem(GameItems::KIND_COIN, std::move(path), std::move(model), kCoinEffect, speed);
    }
}

// One key is drawn as up to three flights along the same curve at the same speed: a particle
// trail, a glow and the key itself. Only the glow flight has KIND_KEY, so OnItemArrived counts the
// key once.
void GamePanel::CollectKey(int colour, float x, float y)
{
    const GameLogicConfig* config = GameLogicConfig::Instance();
    const Vector3 t = ModelCentre(m_crystal_place);
    // The height of the bend is random but drawn once, before the curves are built, so all flights
    // share it. It is capped at m_key_max.
    const float h = std::min(y + RandomRange(config->m_key_spread_min, config->m_key_spread_max), config->m_key_max);
    const Vector3 start(x, y, 0.0f);
    const Vector3 middle((x + t.x) / 2.0f, h, 0.0f);
    const Vector3 end(t.x, t.y, 0.0f);
    // Each item takes ownership of its path, so every flight needs a fresh copy instead of one
    // shared object.
    auto curve = [&] {
        auto path = std::make_unique<Path>();
        path->AddQuadraticCurve(start, middle, end, kKeyCurveSegments);
        return path;
    };
    m_items->AddParticleItem(GameItems::KIND_NONE, curve(), nullptr, kKeyEffect, config->m_key_speed);

    // A negative colour uses cell 0 for the shader, and the glow then keeps the tint of its copied
    // model, as it does for a colour beyond the configured list.
    const float cell = static_cast<float>(std::max(colour, 0));
    if (auto glow = CopyGuiModel("chips\\chips\\i_key_glow")) {
        const std::vector<Color> colours = config->GetKeyColors();
        if (colour >= 0 && static_cast<std::size_t>(colour) < colours.size())
            glow->m_color = colours[static_cast<std::size_t>(colour)];
        glow->GetShaderInstance().SetPosition(0, cell);
        m_items->AddModelItem(GameItems::KIND_KEY, curve(), std::move(glow), config->m_key_speed);
    } else {
        // Without its model the key still has to land, or the level could never be won.
        m_items->AddModelItem(GameItems::KIND_KEY, curve(), nullptr, config->m_key_speed);
    }
    if (auto key = CopyGuiModel("chips\\chips\\i_key")) {
        key->GetShaderInstance().SetPosition(0, cell);
        m_items->AddModelItem(GameItems::KIND_NONE, curve(), std::move(key), config->m_key_speed);
    }
}

// The counters move here, when a flight ends, so the numbers change together with the landing
// sound. KIND_NONE items are decoration and change nothing.
void GamePanel::OnItemArrived(const FlyingItem& item)
{
    if (item.m_kind == GameItems::KIND_KEY) {
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_sounds[CRYSTAL_FINISH], SoundLoop::Once);
        ++m_keys_collected;
        SetKeysText(m_keys_collected, m_key_total);
        // Reached only once the last key has landed, so the level goal waits for the flight and
        // not just for the key being collected.
        if (m_keys_collected >= m_key_total)
            m_goal_reached = true;
    } else if (item.m_kind == GameItems::KIND_COIN) {
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Play(m_sounds[COIN_FINISH], SoundLoop::Once);
        ++m_coins;
        if (m_coins_text)
            m_coins_text->SetText(ToWString(m_coins));
    }
}

void GamePanel::SetKeysText(int collected, int total)
{
    SetChildText(m_key_texts[0], std::to_string(collected));
    SetChildText(m_key_texts[1], "/");
    SetChildText(m_key_texts[2], std::to_string(total));
}

void GamePanel::SandBonus()
{
    AddScore(kFillBonus, Vector3());
    SetChildText(Child("sand_bonus_score"), "+1500");
    PlayPanel("sand");
}

// Grades run from 1 (bronze) to 3 (gold) and only ever rise: an equal or lower grade returns
// early, before the trophy screen is requested. Unknown names and a missing profile are ignored.
void GamePanel::AwardTrophy(const std::string& name, int grade)
{
    const auto found = std::find(std::begin(kTrophyNames), std::end(kTrophyNames), name);
    if (found == std::end(kTrophyNames) || !CurrentProfile)
        return;
    const std::size_t index = static_cast<std::size_t>(found - std::begin(kTrophyNames));
    std::vector<std::int32_t>& trophies = CurrentProfile->m_trophies;
    // The profile's list may be shorter than the name table; it is extended with zeros, meaning
    // not earned.
    if (trophies.size() <= index)
        trophies.resize(index + 1, 0);
    if (trophies[index] >= grade)
        return;
    trophies[index] = grade;
    // Grade 2 for "combo", which has index 2, writes "silver_2".
    const char* prefix = grade == 1 ? "bronze_" : grade == 2 ? "silver_" : "gold_";
    // Read by the trophy room; never saved.
    cConfig::Instance()->SetValue("trophy", prefix + std::to_string(index));
    if (!m_stage_flow)
        return;
    m_stage_flow->SetState(22);
    // The trophy room waits until the combo popup is gone.
    if (IsComboPopupUp() && (InStageState(22) || InStageState(24)))
        m_stage_flow->SetState(23);
}

void GamePanel::ShowCombo(int length)
{
    static constexpr const char* kComboNames[] = { "good_combo", "excellent_combo", "perfect_combo" };
    // Popup and trophy grade follow separate limits. A combo of 6 shows the second popup and one
    // of 8 the third, yet both earn grade 1; grade 2 needs 10 and grade 3 needs 15.
    const std::size_t index = length > 7 ? 2 : length > 5 ? 1 : 0;
    const int grade = length >= 15 ? 3 : length >= 10 ? 2 : length >= 5 ? 1 : 0;
    if (grade > 0) {
        // The popup for this combo is not shown until further down, so the check inside
        // AwardTrophy cannot see it yet. State 23 is therefore set here directly, and Update
        // releases it after the popup has closed.
        AwardTrophy("combo", grade);
        if (m_stage_flow)
            m_stage_flow->SetState(23);
    }
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_combo_sounds[index], SoundLoop::Once);
    WString text;
    if (GUISystem::Exists() && GUISystem::Instance()->GetTextTable())
        text = GUISystem::Instance()->GetTextTable()->GetText(kComboNames[index]);
    text += ToWString(length);
    m_current_combo_popup = m_combo_popups[index];
    if (auto* combo = dynamic_cast<GUIStatic*>(m_current_combo_popup->FindChild("combo")))
        combo->SetText(text);
    // The popup only displays 200 points per unit of length, such as +1200 for 6; the score itself
    // is not changed here.
    if (GUIWindow* score = m_current_combo_popup->FindChild("combo_score"))
        score->SetProperty("text", "+" + std::to_string(length * 200));
    m_current_combo_popup->Show();
    m_current_combo_popup->Update();
}

void GamePanel::HideCombo()
{
    m_current_combo_popup->Hide();
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Stop(m_time_ending_sound);
}

bool GamePanel::IsMenuOpen() const
{
    return m_menu && m_menu->IsVisible();
}

// Serves both the menu button and the Escape key, which passes null for the window. The menu is
// attached to its parent again first, so that it draws above its siblings.
void GamePanel::OnMenuButton(GUIWindow*)
{
    if (GUIWindow* parent = m_menu->GetParent())
        m_menu->SetParent(parent);
    m_menu->Show();
}

void GamePanel::OnBackToGame(GUIWindow*)
{
    m_menu->Hide();
}

void GamePanel::OnHelp(GUIWindow*)
{
    if (GUIWindow* parent = m_help_window->GetParent())
        m_help_window->SetParent(parent);
    m_help_window->Show();
}

void GamePanel::OnFullScreen(GUIWindow* box)
{
    if (!box)
        return;
    // The setting is stored first, so it is already in place when the render system checks the
    // video mode and is reset.
    cConfig::Instance()->SetValue("video_fullscreen", box->GetProperty("checked"));
    if (RenderManager::Exists() && RenderManager::Instance()->GetRenderSystem()) {
        RenderSystem* render = RenderManager::Instance()->GetRenderSystem();
        render->CheckVideoMode();
        render->Reset(3);
    }
}

void GamePanel::OnExitToMenu(GUIWindow*)
{
    m_current_combo_popup->Hide();
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Stop(m_time_ending_sound);
    // First among its siblings, so the next screens draw over it.
    if (GUIWindow* parent = m_menu->GetParent()) {
        // The list is copied because SetParent reorders the parent's children, which would disturb
        // a loop over the live list. Moving all the others to the end one after another keeps
        // their order and leaves the menu first.
        std::vector<GUIWindow*> others = parent->GetChildren();
        for (GUIWindow* other : others)
            if (other != m_menu)
                other->SetParent(parent);
    }
    m_menu->Hide();
    if (m_stage_flow)
        m_stage_flow->SetState(7);
}

void GamePanel::ShakeScreen()
{
    if (m_stage_flow)
        m_stage_flow->ShakeScreen();
}

// False when no stage flow is attached.
bool GamePanel::IsLastLevel() const
{
    return m_stage_flow && m_stage_flow->IsLastLevel();
}
