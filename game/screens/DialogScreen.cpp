#include "game/screens/DialogScreen.h"

#include "engine/core/InputManager.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cLog.h"
#include "game/flow/GameLogicConfig.h"

#include <algorithm>

using GameFramework::GameForm;

namespace {

constexpr std::int32_t kLeftButton = 0x200;

} // namespace

DialogScreen::DialogScreen(GameForm* owner)
    : GameMenuBase("dialogs", nullptr)
{
    for (const char* speaker : kSpeakers)
        CreateSpeaker(speaker);
    for (const char* name : { "skip_button", "text_backa" }) {
        GUIWindow* child = owner != nullptr ? owner->FindChild(name) : nullptr;
        if (child == nullptr) {
            LOG_ERROR("dialogs: the journal has no window %s", name);
            continue;
        }
        child->SetParent(this);
    }
    SetChildEvent("skip_button", "on_click", MakeDelegate(static_cast<GameForm*>(this), &GameForm::OnClose));
    SetState(HIDDEN);
}

DialogScreen::~DialogScreen() = default;

void DialogScreen::CreateSpeaker(const char* name)
{
    auto* form = new GameForm(name, this);
    form->SetLayout(std::string("gui\\dialogues\\") + name);
    m_speakers[name] = form;
}

GameForm* DialogScreen::GetSpeaker(const std::string& name) const
{
    const auto found = m_speakers.find(name);
    return found != m_speakers.end() ? found->second : nullptr;
}

bool DialogScreen::CanAdvance() const
{
    if (m_line_timer >= 0.0f)
        return false;
    return std::none_of(m_speakers.begin(), m_speakers.end(),
        [](const auto& speaker) { return speaker.second->IsVisible() && speaker.second->IsAnyAnimationPlaying(); });
}

void DialogScreen::SetChildrenAnimation(GUIWindow* window, const std::string& name)
{
    for (GUIWindow* child : window->GetChildren())
        child->SetProperty("animation", name);
}

void DialogScreen::Show()
{
    const std::string id = GetProperty("dialog_id");
    GameMenuBase::Show();
    for (auto& speaker : m_speakers)
        speaker.second->SetVisible(false);
    m_show_line = true;
    m_finished = false;
    m_lines.clear();
    m_current_speaker.clear();
    const auto& dialogues = GameLogicConfig::Instance()->m_dialogues;
    const auto record = dialogues.find(id);
    if (record == dialogues.end()) {
        Hide();
    } else {
        // A speaker without a form would have nothing to say its lines in.
        for (const Line& line : record->second.lines) {
            if (GetSpeaker(line.first) != nullptr)
                m_lines.push_back(line);
        }
        for (const std::string& name : record->second.speakers) {
            GameForm* speaker = GetSpeaker(name);
            if (speaker == nullptr) {
                LOG_ERROR("dialogs: dialogue %s names the unknown speaker %s; its lines are left out", id.c_str(),
                    name.c_str());
                continue;
            }
            speaker->Show();
            speaker->PlayAnimation("move_in");
        }
        if (m_lines.empty()) {
            LOG_ERROR("dialogs: dialogue %s has no lines to show", id.c_str());
            Hide();
        }
    }
    m_line = m_lines.cbegin();
    m_lines_end = m_lines.cend();
    m_line_timer = 0.0f;
}

void DialogScreen::Hide()
{
    GameMenuBase::Hide();
    for (auto& speaker : m_speakers) {
        if (speaker.second->IsVisible())
            speaker.second->SetVisible(false);
    }
}

bool DialogScreen::DisappearStep(float)
{
    return std::none_of(
        m_speakers.begin(), m_speakers.end(), [](const auto& speaker) { return speaker.second->IsVisible(); });
}

void DialogScreen::ShowLine()
{
    const Line& line = *m_line;
    GameForm* speaker = GetSpeaker(line.first);
    if (line.first != m_current_speaker) {
        if (GameForm* previous = GetSpeaker(m_current_speaker)) {
            previous->PlayAnimation("dialogue_stop");
            SetChildrenAnimation(previous, "dialogue_stop");
        }
        m_current_speaker = line.first;
        speaker->PlayAnimation("dialogue_start");
        SetChildrenAnimation(speaker, "dialogue_start");
    }
    if (GUIWindow* text = speaker->FindChild("text"))
        text->SetProperty("text", line.second);
}

bool DialogScreen::WorkingStep(float dt)
{
    m_line_timer -= dt;
    if (!CanAdvance())
        return false;
    if (m_show_line && m_line != m_lines_end) {
        ShowLine();
        m_show_line = false;
        m_line_timer = kLineDelay;
    }
    if (m_finished)
        Hide();
    return false;
}

bool DialogScreen::HandleInput()
{
    if (!m_finished && GetState() == WORKING && CanAdvance() && InputManager::Exists()
        && InputManager::Instance()->IsKeyPressed(kLeftButton)) {
        if (m_line != m_lines_end)
            ++m_line;
        if (m_line != m_lines_end) {
            m_show_line = true;
        } else {
            for (auto& speaker : m_speakers) {
                if (speaker.second->IsVisible())
                    speaker.second->PlayAnimation("move_out");
            }
            m_finished = true;
        }
    }
    return GameForm::HandleInput();
}
