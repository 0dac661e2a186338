/*
 * Shows the trophies by grade and plays the reveals of new ones from a queue. Show puts a name
 * into the queue and sets up the stands; WorkingStep takes the names one at a time through
 * StartReveal and moves each through showing, waiting and hiding as its animations end. The list
 * of windows being revealed is the switch between the two modes: while it is filled, clicks can
 * end the reveal and hints rest, and once it is empty the next name starts or the back button
 * returns.
 */
#include "game/screens/TrophyScreen.h"

#include "engine/core/InputManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/TextTable.h"
#include "engine/render/RenderObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/Profile.h"

#include <algorithm>

using GameFramework::GameForm;

namespace {

constexpr std::int32_t kLeftButton = 0x200;

bool HasAnimation(const GUIWindow* window, const char* name)
{
    // A window without a model counts as having no animations.
    const RenderObject* model = window->GetVisual().GetModel();
    return model && model->m_animation.m_ranges.count(name) != 0;
}

} // namespace

TrophyScreen::TrophyScreen()
    : GameFadedMenu("trophy", nullptr)
    , m_sound("audio\\game\\got_trophy")
{
    SetLayout("gui\\trophy_room\\trophy_room");
    m_popup = new GameForm("hint", nullptr);
    m_popup->SetLayout("gui\\windows\\popup_window");
    // The four lists run in parallel: the same index means the same trophy in each and in the
    // profile's grades, which Show relies on.
    CollectNumberedChildren("inactive", m_inactive, 0);
    CollectNumberedChildren("bronze", m_bronze, 0);
    CollectNumberedChildren("silver", m_silver, 0);
    CollectNumberedChildren("gold", m_gold, 0);
    for (const auto* run : { &m_inactive, &m_bronze, &m_silver, &m_gold }) {
        for (GUIWindow* stand : *run) {
            GameFramework::HintEntry entry;
            entry.handler = MakeDelegate(this, &TrophyScreen::OnHint);
            // The stand's name serves as the hint's id, from which OnHint builds its text keys.
            entry.id = stand->GetName();
            m_hints.Register(stand, entry);
        }
    }
    CollectChildrenByObject(m_decorations, "trophy");
    m_back_button = RequireChild("back_button");
    if (m_back_button)
        m_back_button->SetEvent("on_click", MakeDelegate(this, &TrophyScreen::OnBack));
}

TrophyScreen::~TrophyScreen() = default;

void TrophyScreen::Show()
{
    const std::string added = GetProperty("add_trophy");
    // A name already waiting is not queued twice. This comes before the early return, so a room on
    // screen still picks up the new trophy.
    if (!added.empty() && std::find(m_pending.begin(), m_pending.end(), added) == m_pending.end())
        m_pending.push_back(added);
    if (GetState() == APPEARING || GetState() == WORKING)
        return;
    PlayAnimation("stand");
    GameFadedMenu::Show();
    const std::vector<std::int32_t> none;
    const std::vector<std::int32_t>& grades = CurrentProfile ? CurrentProfile->m_trophies : none;
    // The shortest list sets the limit, so no index runs past an end. Without a profile it is 0
    // and the stands stay as they are.
    const std::size_t n
        = std::min({ m_inactive.size(), m_bronze.size(), m_silver.size(), m_gold.size(), grades.size() });
    // A trophy still to be revealed stays hidden here, or it would be seen before its reveal. With
    // grade 2, the silver stand shows only when its name is not in the queue.
    auto waiting = [this](const GUIWindow* stand) {
        return std::find(m_pending.begin(), m_pending.end(), stand->GetName()) != m_pending.end();
    };
    for (std::size_t i = 0; i < n; ++i) {
        const int grade = grades[i];
        m_inactive[i]->SetEnable(grade == 0);
        m_bronze[i]->SetVisible(grade == 1 && !waiting(m_bronze[i]));
        m_silver[i]->SetVisible(grade == 2 && !waiting(m_silver[i]));
        m_gold[i]->SetVisible(grade == 3 && !waiting(m_gold[i]));
    }
    for (GUIWindow* decoration : m_decorations)
        decoration->SetVisible(false);
    // Drops a reveal left unfinished; its name has already left the queue, so its stand is shown
    // by grade above.
    m_revealing.clear();
    Update();
}

void TrophyScreen::OnBack(GUIWindow*)
{
    m_popup->Hide();
    GameMenuBase::Hide();
}

void TrophyScreen::OnHint(GameFramework::sHintCallback& hint)
{
    hint.popup = m_popup;
    TextTable* texts = GUISystem::Instance()->GetTextTable();
    if (GUIWindow* text = m_popup->FindChild("text"))
        text->SetProperty("text", ToUtf8(texts->GetSectionText("trophy_help", hint.id)));
    if (GUIWindow* title = m_popup->FindChild("title_text"))
        title->SetProperty("text", ToUtf8(texts->GetSectionText("trophy_help", hint.id + "_title")));
    m_popup->SetProperty("move_to_front", "false");
}

bool TrophyScreen::HandleInput()
{
    // A click counts only once the delay has run below zero, and not while hiding, so the hide
    // animation isn't started again. The base class gets the input either way.
    if (!m_revealing.empty() && m_phase != HIDING && m_click_delay < 0.0f && InputManager::Exists()
        && InputManager::Instance()->IsKeyPressed(kLeftButton)) {
        PlayOn("hide", false);
        m_phase = HIDING;
    }
    return GameForm::HandleInput();
}

void TrophyScreen::PlayOn(const char* animation, bool loop)
{
    for (GUIWindow* window : m_revealing) {
        // Windows lacking this animation are skipped, so stands and decorations need not have the
        // same set.
        if (!HasAnimation(window, animation))
            continue;
        if (loop)
            window->SetAnimationLoop(animation, true);
        window->PlayAnimation(animation);
    }
}

void TrophyScreen::StartReveal()
{
    // A copy, because the erase below destroys the element. The name leaves the queue before the
    // lookup, so one without a stand can't block the rest.
    const std::string name = m_pending.front();
    m_pending.erase(m_pending.begin());
    GUIWindow* stand = FindChild(name);
    if (!stand) {
        // Nothing to show for it; the next name goes on in the next frame.
        LOG_WARNING("TrophyScreen: no stand %s to reveal", name.c_str());
        return;
    }
    if (cSoundManager::Exists())
        cSoundManager::Instance()->Play(m_sound, SoundLoop::Once);
    // The stand and the shared decorations play as one group, and the reveal moves on when the
    // whole group has stopped.
    m_revealing.push_back(stand);
    m_revealing.insert(m_revealing.end(), m_decorations.begin(), m_decorations.end());
    for (GUIWindow* window : m_revealing) {
        window->SetVisible(true);
        if (HasAnimation(window, "show"))
            window->PlayAnimation("show");
    }
    if (GUIWindow* title = FindChild("title_text"))
        title->SetProperty("text_id", name + "_title");
    if (GUIWindow* text = FindChild("text_0"))
        text->SetProperty("text_id", name);
    // Delay and phase are reset for each reveal, before Update runs on the filled list.
    m_click_delay = kClickDelay;
    m_phase = SHOWING;
    Update();
}

bool TrophyScreen::WorkingStep(float dt)
{
    if (m_revealing.empty() && m_back_button) {
        // The button hides while names wait and stays hidden through each reveal, since this block
        // is skipped then. It returns when both lists are empty.
        const bool back = m_pending.empty();
        if (m_back_button->IsVisible() != back) {
            m_back_button->SetVisible(back);
            if (GUIWindow* text = FindChild("text_back"))
                text->SetVisible(back);
        }
    }
    if (!m_pending.empty() && m_revealing.empty()) {
        StartReveal();
        return GameFadedMenu::WorkingStep(dt);
    }
    if (!m_revealing.empty()) {
        m_click_delay -= dt;
        // One window still playing holds the phase for all.
        const bool playing = std::any_of(m_revealing.begin(), m_revealing.end(),
            [](const GUIWindow* window) { return window->IsAnyAnimationPlaying(); });
        if (!playing) {
            // Each step here moves one phase on. If no window has a "wait" animation, nothing
            // plays and the next step goes on to hiding by itself.
            if (m_phase == SHOWING) {
                PlayOn("wait", true);
                m_phase = WAITING;
            } else if (m_phase == WAITING) {
                PlayOn("hide", false);
                m_phase = HIDING;
            } else {
                // Emptying the list ends the reveal; the next step can then start another name.
                m_revealing.clear();
            }
        }
    }
    // Hints are held back during a reveal, so no popup opens over it.
    if (m_revealing.empty())
        m_hints.Update(dt);
    return GameFadedMenu::WorkingStep(dt);
}
