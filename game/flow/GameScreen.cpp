/*
 * Runs a level's screen as a machine of numbered phases. StartLevel builds the board and Show
 * enters phase 0; WorkingStep then acts by phase: 0 and 1 reveal the path, 2 is play, 7 to 9 serve
 * tutorial prompts, 10 and 12 end play, 3 and 4 settle the board, 11 shows the rune and 14 draws
 * windows only. SetPhase also does a phase's entry work, which a direct write to m_phase skips.
 * The board managers are shared singletons that keep their state between levels, so BuildBoard has
 * to refill or reset them before the paths are used.
 */
#include "game/flow/GameScreen.h"

#include "engine/core/InputManager.h"
#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUIStatic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cParticlesResource.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "game/board/CellManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ConnectionManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/LinkManager.h"
#include "game/board/MoveLineManager.h"
#include "game/board/ParticleManager.h"
#include "game/board/Selector.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "game/flow/Sand.h"
#include "game/framework/MessageBoxes.h"

#include <algorithm>

using GameFramework::GameForm;

namespace {

// Indexes into m_sounds. The constructor loads the fixed sounds; StartLevel fills kMusic for each
// level.
enum Sound : std::size_t { kLevelShow = 0, kMusic = 1, kLevelLose = 2, kLevelComplete = 3, kRuneAppear = 4 };

// Path length covered per second by the trails, fast in phase 0 and slower in phase 1.
constexpr float kIntroSpeed = 900.0f;
constexpr float kRevealSpeed = 300.0f;
constexpr float kTutorialSeconds = 10.0f;
constexpr std::int32_t kPageDown = 0x0D1;
constexpr std::int32_t kLeftButton = 0x200;
constexpr int kTotemLessonState = 30;
constexpr int kToMainMenuState = 7;

// The chip attributes the prompts look for.
constexpr int kColour = 0;
constexpr int kKey = 1;
constexpr int kTough = 2;
constexpr int kIce = 3;
constexpr int kStone = 9;

// Without a profile, or for a kind beyond its list, a prompt counts as seen, so it is withheld
// rather than shown again and again.
bool Seen(int kind)
{
    const Profile* profile = CurrentProfile;
    return profile == nullptr || static_cast<std::size_t>(kind) >= profile->m_hints_shown.size()
        || profile->m_hints_shown[static_cast<std::size_t>(kind)];
}

Vector3 ChipPoint(const Chip& chip)
{
    const Vector3 at = chip.GetPosition();
    return Vector3(at.x, at.y, 0.0f);
}

// Index 3 with "_play" gives "rune_3_play"; the names must match the animations of the background
// layout.
std::string IndexName(int index, const char* suffix)
{
    return "rune_" + std::to_string(index) + suffix;
}

} // namespace

GameScreen::GameScreen(GameLogic* stageFlow)
    : GameForm("game_screen", nullptr)
    , m_stage_flow(stageFlow)
{
    m_continue_prompt = new GUIStatic("press key", this);
    Matrix4 at;
    at.MakeTranslation(Vector3(0.0f, 10.0f, 0.0f));
    m_continue_prompt->SetWorldMatrix(at);
    m_continue_prompt->SetProperty("alignment", "cb");
    m_continue_prompt->SetProperty("font_id", "23");
    m_continue_prompt->SetProperty("text_id", "HIT_MOUSE_BUTTON_TO_CONTINUE");
    m_continue_prompt->SetVisible(false);
    m_level_complete_text = new GameForm("level_complete", nullptr);
    m_level_complete_text->SetLayout("gui\\windows\\level_complete_text");
    m_time_is_up_text = new GameForm("level_failed", nullptr);
    m_time_is_up_text->SetLayout("gui\\windows\\time_is_up_text");
    m_sounds[kLevelShow] = cResourcePtr<cSoundResource>("audio\\game\\level_show");
    m_sounds[kLevelLose] = cResourcePtr<cSoundResource>("audio\\game\\level_lose");
    m_sounds[kLevelComplete] = cResourcePtr<cSoundResource>("audio\\game\\level_complete");
    m_sounds[kRuneAppear] = cResourcePtr<cSoundResource>("audio\\game\\rune_appear");
    GameForm::SetState(HIDDEN);
}

// The owned forms are windows of the tree and go with it.
GameScreen::~GameScreen() = default;

// A slot whose sound did not load is skipped. For a loaded one the sound manager must exist.
void GameScreen::PlaySound(std::size_t index)
{
    if (m_sounds[index])
        cSoundManager::Instance()->Play(m_sounds[index], SoundLoop::Once);
}

// Returns false when the board cannot be built; the animations and the music are then not started.
bool GameScreen::StartLevel(const LevelRecord& level)
{
    m_rune_play_name = IndexName(m_stage_flow != nullptr ? m_stage_flow->GetLevelIndex() : 0, "");
    // Only the address is kept, so the record must outlive its use by the screen.
    m_level = &level;
    // The end of the previous level switched spawning off.
    ChipManager::Instance()->m_spawning_enabled = true;
    if (!BuildBoard(level))
        return false;
    m_background->PlayAnimation(m_rune_play_name);
    const std::string loop = m_rune_play_name + "_loop";
    m_background->SetAnimationLoop(loop, true);
    m_background->PlayAnimation(loop);
    // One refill step and one connection pass now, since phases 0 and 1 update neither.
    Selector::Instance()->StepRefill();
    ConnectionManager::Instance()->Update();
    m_continue_prompt->SetMoveToFront(false);
    m_sounds[kMusic] = cResourcePtr<cSoundResource>("audio\\music\\" + level.music);
    if (m_sounds[kMusic] && cSoundSystem::IsAlive())
        cSoundSystem::Instance()->PlayMusic(m_sounds[kMusic]);
    return true;
}

bool GameScreen::BuildBoard(const LevelRecord& level)
{
    // Both forms belong to the previous level. The path pointer must be null afterwards, because a
    // level without a path form, or one that fails to load, sets no new one.
    delete m_path_form;
    m_path_form = nullptr;
    delete m_background;
    m_background = new GameForm("background", this);
    m_background->SetLayout("backgrounds\\" + level.background + "\\" + level.background);
    m_background->SetAnimationLoop("main", true);
    m_background->PlayAnimation("main");
    m_background->Show();
    m_background_colour = { 1.0f, 1.0f, 1.0f, 1.0f };

    m_level_resource = cResourcePtr<LevelResource>("levels\\" + level.fileName);
    // A level without cells is treated like an unreadable one. The background has already been
    // exchanged by then.
    if (!m_level_resource || m_level_resource->GetData().cells.empty()) {
        LOG_ERROR("The level file \"levels\\%s\" is missing or unreadable.", level.fileName.c_str());
        m_level_resource.Reset();
        return false;
    }
    const LevelData& data = m_level_resource->GetData();
    if (!data.pathFormName.empty()) {
        m_path_form = new GameForm("path", this);
        m_path_form->SetLayout(data.pathFormName);
    }
    ChipManager::Instance()->StartLevel(level, static_cast<unsigned>(data.cells.size()));
    CellManager::Instance()->BuildCells(data.cells, level);
    ConnectionManager::Instance()->Load(data.connections, data.pathFormName.empty());
    MoveLineManager::Instance()->Build(data.moveLines);
    LinkManager::Instance()->BuildLinks(data.links);
    // Neighbours are worked out after the cells, connections and links have been built.
    CellManager::Instance()->BuildNeighbours();
    // From here on, what the last level left in the shared managers is cleared.
    ExplosionManager::Instance()->Clear();
    Selector::Instance()->Reset();
    GamePanel::Instance()->StartLevel(level);
    Sand::Instance()->Reset();
    return true;
}

void GameScreen::Show()
{
    GameForm::Show();
    if (Profile* profile = CurrentProfile) {
        // Counted at the start, before it is known whether a spell will be cast. Players with no
        // totem placed are not counted.
        if (!profile->m_slot_totems.empty())
            ++profile->m_levels_without_spells;
        profile->m_spells_cast = 0;
    }
    m_run_chip_effects.clear();
    SetPhase(0);
    SetMoveToFront(true);
    ConnectionManager::Instance();
    Sand::Instance();
    ChipManager::Instance();
    Selector::Instance();
    ExplosionManager::Instance();
    GamePanel::Instance()->RaiseItems();
    m_tutorial_countdown = kTutorialSeconds;
    // Zero alpha lets RuneFrame fade the prompt in from nothing.
    m_continue_prompt->SetColor(Color { 1.0f, 1.0f, 1.0f, 0.0f }, true);
}

void GameScreen::Hide()
{
    GameForm::Hide();
    if (GamePanel::Exists())
        GamePanel::Instance()->Hide();
}

// A shake asked for during another one is dropped, so the running animation is not restarted.
void GameScreen::Shake()
{
    if (!IsAnimationPlaying("shake"))
        PlayAnimation("shake");
}

// Either form can be null: the background before the first level, the path in levels without one.
void GameScreen::ApplyColours()
{
    if (m_background != nullptr)
        m_background->SetColor(
            Color { m_background_colour[0], m_background_colour[1], m_background_colour[2], m_background_colour[3] },
            true);
    if (m_path_form != nullptr)
        m_path_form->SetColor(Color { m_path_colour[0], m_path_colour[1], m_path_colour[2], m_path_colour[3] }, true);
}

void GameScreen::DimBackground(float delta)
{
    for (std::size_t i = 0; i < 3; ++i)
        m_background_colour[i] = std::clamp(m_background_colour[i] + delta, 0.5f, 1.0f);
    if (m_background != nullptr)
        m_background->SetColor(
            Color { m_background_colour[0], m_background_colour[1], m_background_colour[2], m_background_colour[3] },
            true);
}

// Phases without a case here have no entry work. Code that has already done that work, or does not
// want it, writes m_phase directly.
void GameScreen::SetPhase(int phase)
{
    m_phase = phase;
    switch (phase) {
    case 0: {
        m_intro_countdown = 1.0f;
        m_path_colour = { 1.0f, 1.0f, 1.0f, 0.0f };
        m_background_colour = { 1.0f, 1.0f, 1.0f, 1.0f };
        ApplyColours();
        m_run_chip_effects.clear();
        const cResourcePtr<cParticlesResource> trail("particle systems\\run_chip");
        const ParticleSystem* source = trail ? trail->GetPayloadObject() : nullptr;
        // Without the particle resource or the paths there are no trails, and the intro lasts only
        // for its countdown.
        if (source == nullptr || !MoveLineManager::Exists())
            break;
        for (const auto& path : MoveLineManager::Instance()->GetPaths()) {
            // A path without points has no first point to start a trail from.
            if (path->GetPointCount() == 0)
                continue;
            auto effect = std::make_unique<ParticleSystem>(*source);
            effect->m_position = path->GetPoints().front();
            effect->m_emitting = true;
            effect->m_loop = false;
            // The trail emits for as long as its run takes: a path of length 1800 at speed 900
            // gives 2 seconds.
            effect->m_desc.duration = path->GetLength() / kIntroSpeed;
            m_run_chip_effects.push_back(std::move(effect));
        }
        break;
    }
    case 1:
        if (m_path_form != nullptr)
            m_path_form->Show();
        break;
    case 5: {
        // Sets the names that RuneFrame plays in phase 11, so this phase has to come before that
        // one. Level index 2 plays "rune_2_play" and then loops "rune_3_loop".
        const int index = m_stage_flow != nullptr ? m_stage_flow->GetLevelIndex() : 0;
        m_rune_play_name = IndexName(index, "_play");
        m_rune_loop_name = IndexName(index + 1, "_loop");
        // EndOfPlay faded the music out, so it is started again.
        if (m_sounds[kMusic] && cSoundSystem::IsAlive())
            cSoundSystem::Instance()->PlayMusic(m_sounds[kMusic]);
        break;
    }
    case 8:
        if (m_stage_flow != nullptr)
            m_stage_flow->ShowTutorialHint(0, false, Vector3());
        break;
    case 9:
        if (m_stage_flow != nullptr)
            m_stage_flow->ShowTutorialHint(0, true, Vector3());
        break;
    case 10:
        PlaySound(kLevelComplete);
        m_level_complete_text->Show();
        break;
    case 11:
        // Makes RuneFrame start the rune animation exactly once.
        m_rune_pending = true;
        break;
    case 12:
        PlaySound(kLevelLose);
        m_time_is_up_text->Show();
        break;
    default:
        break;
    }
}

// Each trail follows the moving point of a path. With no effects the loop ends at once and no path
// advances.
void GameScreen::IntroFrame(float dt, float speed)
{
    const auto& paths = MoveLineManager::Instance()->GetPaths();
    for (std::size_t i = 0; i < paths.size() && i < m_run_chip_effects.size(); ++i) {
        paths[i]->Advance(speed * dt);
        m_run_chip_effects[i]->m_position = paths[i]->GetCurrentPoint();
        m_run_chip_effects[i]->Update(dt);
    }
}

bool GameScreen::WorkingStep(float dt)
{
    switch (m_phase) {
    case 0:
        m_intro_countdown -= dt;
        IntroFrame(dt, kIntroSpeed);
        // The reveal waits for the full second and for the last trail to stop emitting. An empty
        // list counts as stopped.
        if (m_intro_countdown < 0.0f
            && std::none_of(m_run_chip_effects.begin(), m_run_chip_effects.end(),
                [](const auto& effect) { return effect->m_emitting; }))
            SetPhase(1);
        break;
    case 1:
        DimBackground(-0.4f * dt);
        m_path_colour[3] += 0.5f * dt;
        // Play needs both the path fully shown and the background fully dimmed. From 0 the path
        // takes 2 seconds and the background 1.25, so the path normally decides.
        if (m_path_colour[3] > 1.0f) {
            m_path_colour[3] = 1.0f;
            if (m_background_colour[0] <= 0.5f) {
                m_phase = 2;
                PlaySound(kLevelShow);
            }
        }
        ApplyColours();
        IntroFrame(dt, kRevealSpeed);
        break;
    case 2:
        PlayFrame(dt);
        break;
    // The same routine serves both: phase 3 waits for the selector, phase 4 for the chips.
    case 3:
    case 4:
        SettleFrame(m_phase == 4, dt);
        break;
    case 7:
        // The board stands still while a prompt is up. Once it has closed, the stage flow gets
        // state 9 and play resumes.
        if (m_stage_flow == nullptr || !m_stage_flow->IsHintShown()) {
            if (m_stage_flow != nullptr)
                m_stage_flow->SetStateDirectly(9);
            SetPhase(2);
        }
        break;
    // The first move is practised on a live board, but the panel's own Update is not called. Phase
    // 8 waits for a cell to be selected, phase 9 for the selection to end, which finishes the
    // lesson.
    case 8:
    case 9: {
        if (GamePanel::Instance()->IsMenuOpen())
            break;
        ParticleManager::Instance()->Update(dt);
        CellManager::Instance()->UpdateBoardFlags();
        Selector* selector = Selector::Instance();
        selector->Update();
        ChipManager::Instance()->Update();
        GamePanel::Instance()->RefreshTotems();
        ExplosionManager::Instance()->Update();
        ConnectionManager::Instance()->Update();
        Sand::Instance()->Update(dt);
        const bool selected = selector->m_selection_marker.m_selected_cell != nullptr;
        if (m_phase == 8 && selected) {
            // Written directly, because the hint that SetPhase(9) would show is shown here.
            m_phase = 9;
            if (m_stage_flow != nullptr)
                m_stage_flow->ShowTutorialHint(0, true, Vector3());
        } else if (m_phase == 9 && !selected) {
            if (m_stage_flow != nullptr)
                m_stage_flow->CloseOverlays();
            // The selector must not stay tied to one cell after the lesson.
            selector->m_forced_cell = nullptr;
            m_phase = 2;
        }
        break;
    }
    case 10:
    case 12: {
        GamePanel* panel = GamePanel::Instance();
        panel->HideCombo();
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Stop(cResourcePtr<cSoundResource>("audio\\game\\time_ending"));
        // No new chips may arrive while the level winds up; StartLevel allows them again.
        ChipManager::Instance()->m_spawning_enabled = false;
        Selector::Instance()->m_selection_marker.m_selected_cell = nullptr;
        // A won level goes on to settle the board. A lost one sets stage state 19 and writes no
        // phase here.
        if (m_phase == 10) {
            panel->ClosePopups();
            SetPhase(3);
        } else {
            if (m_stage_flow != nullptr)
                m_stage_flow->SetState(19);
            panel->ClosePopups();
        }
        break;
    }
    case 11:
        RuneFrame(dt);
        break;
    default:
        break;
    }
    // Reached in each phase, including those that left the switch early, so the windows keep
    // running while the board is paused.
    return GameForm::WorkingStep(dt);
}

void GameScreen::PlayFrame(float dt)
{
    DimBackground(-0.4f * dt);
    GamePanel* panel = GamePanel::Instance();
    // With the menu, the trophy room or a message box open the whole board pauses, the tutorial
    // countdown included; only the dimming above goes on.
    if (panel->IsMenuOpen() || (m_stage_flow != nullptr && m_stage_flow->IsTrophyRoomVisible())
        || GameFramework::IsMessageBoxVisible())
        return;
    ParticleManager::Instance()->Update(dt);
    // The panel, and with it the level clock, waits during the totem lesson while the board keeps
    // running.
    if (m_stage_flow == nullptr || m_stage_flow->GetState() != kTotemLessonState)
        panel->Update(dt);
    CellManager::Instance()->UpdateBoardFlags();
    ChipManager::Instance()->Update();
    Selector* selector = Selector::Instance();
    selector->Update();
    panel->RefreshTotems();
    ExplosionManager::Instance()->Update();
    ConnectionManager::Instance()->Update();
    Sand::Instance()->Update(dt);
    m_tutorial_countdown -= dt;
    if (!selector->IsSpellCasting())
        PaceTutorial();
    // Checked last, so that a goal or a time-up raised during this frame ends play in the same
    // frame.
    EndOfPlay();
}

void GameScreen::EndOfPlay()
{
    GamePanel* panel = GamePanel::Instance();
    const bool developer = CurrentProfile != nullptr && CurrentProfile->m_developer;
    // The goal is tested before the time, so a level that reaches both in one frame counts as won.
    // Developer profiles can also finish with Page Down.
    if (panel->m_goal_reached || (developer && IsPageDownReleased())) {
        if (cSoundSystem::IsAlive())
            cSoundSystem::Instance()->FadeOutMusic();
        // The sound and the text are started here, so the phase is written directly; SetPhase(10)
        // would start them a second time.
        m_phase = 10;
        PlaySound(kLevelComplete);
        m_level_complete_text->Show();
    } else if (panel->m_time_up) {
        m_phase = 12;
        PlaySound(kLevelLose);
        m_time_is_up_text->Show();
    }
}

bool GameScreen::IsPageDownReleased() const
{
    if (!InputManager::Exists())
        return false;
    const InputManager* input = InputManager::Instance();
    const std::uint8_t* now = input->GetState(InputManager::SLOT_KEYBOARD);
    const std::uint8_t* before = input->GetPreviousState(InputManager::SLOT_KEYBOARD);
    // True only in the frame of the release: down in the previous state and up in the current one.
    return now != nullptr && before != nullptr && before[kPageDown] != 0 && now[kPageDown] == 0;
}

// Prompts about moves wait for this, so that they do not refer to chips still in motion.
bool GameScreen::BoardQuiet() const
{
    const ChipManager* chips = ChipManager::Instance();
    return chips->m_all_idle && Selector::Instance()->IsIdle() && !chips->m_reshuffling
        && ExplosionManager::Instance()->IsEmpty();
}

// Phase 7 holds the board until the prompt closes. The countdown runs only during play, so the
// next timed prompt is at least ten seconds of play away.
void GameScreen::PromptAndWait(int kind, const Vector3& position)
{
    if (m_stage_flow != nullptr)
        m_stage_flow->ShowTutorialHint(kind, false, position);
    SetPhase(7);
    m_tutorial_countdown = kTutorialSeconds;
}

// Shows at most one prompt per call. Kinds 1 and 0 come first and block the rest until seen; the
// later ones wait for the countdown or for an event on the board.
void GameScreen::PaceTutorial()
{
    if (m_stage_flow == nullptr)
        return;
    const int state = m_stage_flow->GetState();
    // The player has left the level for the main menu: a prompt now would hold the way out
    // until a click, over the fade.
    if (state == kToMainMenuState)
        return;
    if (state == 22 || state == 24 || m_stage_flow->IsHintShown()) {
        // The totem lesson keeps its hint up during play, so it must not be stopped by phase 7.
        if (state != kTotemLessonState)
            SetPhase(7);
        return;
    }
    Selector* selector = Selector::Instance();
    ChipManager* chips = ChipManager::Instance();
    if (!Seen(1)) {
        // The player cannot move before the key prompt has appeared; input returns together with
        // the prompt.
        selector->m_input_enabled = false;
        if (chips->m_all_idle && ExplosionManager::Instance()->IsEmpty()) {
            if (const Chip* chip = chips->FindChip(kKey, 0, false)) {
                m_stage_flow->ShowTutorialHint(1, false, ChipPoint(*chip));
                SetPhase(7);
                selector->m_input_enabled = true;
            }
        }
        // Setting the countdown back each frame means that the timed prompts start counting only
        // after this one is done.
        m_tutorial_countdown = kTutorialSeconds;
        return;
    }
    if (!Seen(0)) {
        if (!BoardQuiet())
            return;
        // With no possible move to point out, the prompt waits for a later frame.
        if (LinkManager::Instance()->GetHintConnection() != nullptr) {
            m_stage_flow->ShowTutorialHint(0, false, Vector3());
            // Written directly, as SetPhase(8) would show the same hint again.
            m_phase = 8;
        }
        m_tutorial_countdown = kTutorialSeconds;
        return;
    }
    const bool due = m_tutorial_countdown < 0.0f;
    if (!Seen(2) && due)
        return PromptAndWait(2, Vector3());
    if (!Seen(3) && due)
        return PromptAndWait(3, Vector3());
    // Follows a failed swap at once, without waiting for the countdown, and appears where the swap
    // failed.
    if (!Seen(4) && selector->m_failed_swap)
        return PromptAndWait(4, selector->m_failed_swap_position);
    if (!Seen(5) && GamePanel::Instance()->m_ready_totems > 0 && due)
        return PromptAndWait(5, Vector3(860.0f, 150.0f, 0.0f));
    const int pending = selector->m_tutorial_hint_id;
    // The range is checked before Seen, which turns the number into an unsigned index.
    if (pending != GameLogic::kNoHint && pending >= 0 && pending < GameLogic::kHintKinds && !Seen(pending))
        return PromptAndWait(pending, Vector3());
    if (!due)
        return;
    // Restarted even if no chip is found below, so the board is searched once every ten seconds
    // and not in each frame.
    m_tutorial_countdown = kTutorialSeconds;
    // Earlier rows take precedence. The last column chooses between equal and unequal: kind 9
    // wants a chip whose colour is 9, kind 8 one whose ice is not 0.
    const struct {
        int kind, attribute, value;
        bool equal;
    } kChipPrompts[] = { { 8, kIce, 0, false }, { 9, kColour, kStone, true }, { 10, kTough, 0, false } };
    for (const auto& prompt : kChipPrompts) {
        if (Seen(prompt.kind))
            continue;
        if (const Chip* chip = chips->FindChip(prompt.attribute, prompt.value, prompt.equal)) {
            m_stage_flow->ShowTutorialHint(prompt.kind, false, ChipPoint(*chip));
            SetPhase(7);
            return;
        }
    }
}

// Called with finishing false in phase 3 and true in phase 4. The first part ends with a reshuffle
// when the selector is idle; the second waits for the chips and then hands over to the stage flow.
void GameScreen::SettleFrame(bool finishing, float dt)
{
    if (m_stage_flow != nullptr && m_stage_flow->IsTrophyScreenShown())
        return;
    if (finishing) {
        m_path_colour[3] = std::clamp(m_path_colour[3] - dt, 0.0f, 1.0f);
        ApplyColours();
    }
    ExplosionManager::Instance()->Update();
    ParticleManager::Instance()->Update(dt);
    CellManager::Instance()->UpdateBoardFlags();
    Selector* selector = Selector::Instance();
    // The selector has to finish what it is doing, but must not take a new move; input is given
    // back straight after its update.
    selector->m_input_enabled = false;
    selector->Update();
    selector->m_input_enabled = true;
    ChipManager* chips = ChipManager::Instance();
    chips->Update();
    if (finishing)
        GamePanel::Instance()->RefreshTotems();
    Sand::Instance()->Update(dt);
    if (!finishing) {
        if (selector->IsIdle()) {
            Sand::Instance()->Reset();
            chips->Reshuffle(1);
            m_phase = 4;
        }
        return;
    }
    if (!chips->m_all_idle || (m_stage_flow != nullptr && m_stage_flow->IsTrophyScreenShown()))
        return;
    const GamePanel* panel = GamePanel::Instance();
    // As in EndOfPlay, a reached goal outweighs the time running out.
    if (!panel->m_goal_reached && panel->m_time_up) {
        if (m_time_is_up_text->IsVisible())
            return;
        if (m_path_form != nullptr)
            m_path_form->Hide();
        if (m_stage_flow != nullptr)
            m_stage_flow->SetState(3);
        m_phase = 14;
    } else {
        // The handover waits until the closing text has gone from the screen.
        if (m_level_complete_text->IsVisible())
            return;
        if (m_stage_flow != nullptr) {
            m_stage_flow->SetState(18);
            m_stage_flow->SetState(14);
        }
        // Written after the calls above, so it replaces a phase they may have set; Render then
        // leaves the board out.
        m_phase = 14;
    }
}

// Works in steps across frames: fade the path, start the rune, wait for its animation, then fade
// in the prompt and wait for a click. From 0.5 the background is bright again after one second, as
// long as a full path fade takes.
void GameScreen::RuneFrame(float dt)
{
    DimBackground(0.5f * dt);
    m_path_colour[3] = std::clamp(m_path_colour[3] - dt, 0.0f, 1.0f);
    ApplyColours();
    // The alpha is counted down even in levels without a path form, so the delay is kept there
    // too.
    if (m_path_colour[3] > 0.0f || m_background == nullptr)
        return;
    if (m_rune_pending) {
        PlaySound(kRuneAppear);
        m_background->PlayAnimation(m_rune_play_name);
        m_background->SetAnimationLoop(m_rune_loop_name, true);
        m_background->PlayAnimation(m_rune_loop_name);
        m_rune_pending = false;
        // Leaves the test of the running animation to the next frame.
        return;
    }
    if (m_background->IsAnimationPlaying(m_rune_play_name))
        return;
    m_continue_prompt->SetVisible(true);
    Color colour = m_continue_prompt->GetColor();
    colour.a = std::clamp(colour.a + dt, 0.0f, 1.0f);
    m_continue_prompt->SetColor(colour, true);
    // A click counts as soon as the prompt begins to appear, before its fade is complete.
    if (InputManager::Exists() && InputManager::Instance()->IsKeyDown(kLeftButton)) {
        if (m_path_form != nullptr)
            m_path_form->Hide();
        if (m_stage_flow != nullptr)
            m_stage_flow->SetState(16);
    }
}

bool GameScreen::Render()
{
    if (!GUIWindow::Render())
        return false;
    if (m_phase == 0 || m_phase == 1) {
        // The trail positions are path points, so no transform left from the windows may shift
        // them.
        RenderManager::Instance()->GetRenderSystem()->SetWorldTransform(Matrix4::Identity);
        for (const auto& effect : m_run_chip_effects)
            effect->Render();
        return true;
    }
    if (m_phase == 14)
        return true;
    // Connections, sand grains and the selection marker are drawn only in play and its prompts.
    // The settling and closing phases still draw chips, particles and explosions.
    const bool playing = m_phase == 2 || (m_phase >= 7 && m_phase <= 9);
    if (playing) {
        ConnectionManager::Instance()->Render();
        Sand::Instance()->RenderGrains();
    }
    ParticleManager::Instance()->Render();
    ChipManager* chips = ChipManager::Instance();
    chips->RenderChips();
    chips->RenderHintChips();
    if (playing)
        Selector::Instance()->m_selection_marker.Render();
    ExplosionManager::Instance()->Render();
    // Keeps the totems in step with the mana in phases whose own step does not refresh them, such
    // as 3 and 7.
    GamePanel::Instance()->RefreshTotems();
    return true;
}
