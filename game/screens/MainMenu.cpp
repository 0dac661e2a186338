/*
 * Adds to the base menu a record table, blinking eyes, a fade into the game and credits opened by
 * moving the cursor over the menu areas in order. Update has two modes: normally it runs the eyes,
 * the cursor walk and the clean-up of closed credits; after FadeToGame it waits for the fade and
 * then calls the start handler. Show returns to the normal mode. UpdateRecords compares the
 * current top ten with the copy last shown, which also tells Show whether to announce a new
 * record.
 */
#include "game/screens/MainMenu.h"

#include "engine/core/InputManager.h"
#include "engine/core/Random.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/render/RenderObject.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GamePanel.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/framework/GameFormState.h"
#include "game/framework/GameOptions.h"
#include "game/framework/GameProfile.h"
#include "game/framework/GameRecords.h"
#include "game/framework/MessageBoxes.h"
#include "game/framework/ProfileList.h"
#include "game/screens/ComicsForm.h"
#include "game/screens/HelpWindow.h"

#include <vector>

namespace {

// The order matters: an entry's index is its place in the walk that UpdateCursorWalk follows.
constexpr const char* kHotAreaNames[MainMenu::kHotAreas] = { "start_game", "options", "records", "exit" };
constexpr float kEyesOpenSeconds = 0.3f;

} // namespace

MainMenu::MainMenu(GameFramework::GameState* ownerState)
    : GameMainMenu(ownerState)
    , m_on_start_game(m_events["on_start_game"])
{
    m_eyes = FindChild("eyes");
    m_help = new HelpWindow();
    GetRecords()->SetEvent("on_return", MakeDelegate(this, &MainMenu::OnRecordsReturn));
    if (GUIWindow* helpButton = GetOptions()->FindChild("help_button"))
        helpButton->SetEvent("on_click", MakeDelegate(this, &MainMenu::ShowHelp));
    for (std::size_t i = 0; i < kHotAreas; ++i)
        m_hot_areas[i] = FindChild(kHotAreaNames[i]);
    m_fade = new GameFramework::GameMenuBase("fade", nullptr);
    m_fade->SetLayout("gui\\windows\\fade");
    // Filling the table now also stores the copy for comparison, so scores that already exist are
    // not announced as new by the first Show.
    UpdateRecords();
}

// The credits, the fade and the help are windows of "user" and go with the window tree.
MainMenu::~MainMenu() = default;

void MainMenu::Show()
{
    GameMainMenu::Show();
    m_leaving = false;
    if (!UpdateRecords())
        return;
    // The delegate names the base class because OpenRecords is inherited, and a pointer to it is a
    // pointer to a base member.
    GameFramework::ShowOkBox(GameFramework::LocalText("new_record_title"), GameFramework::LocalText("new_record_text"),
        MakeDelegate<GameFramework::GameMainMenu, GUIWindow*>(this, &MainMenu::OpenRecords));
    const GameFramework::ProfileList* list = GameFramework::GetProfileList();
    GameFramework::ProfileBase* current = list != nullptr ? list->GetCurrent() : nullptr;
    if (current == nullptr || CurrentTopScore == nullptr)
        return;
    const int grade = CurrentTopScore->CheckRecordsTrophy(current->GetName());
    if (grade > 0)
        GamePanel::Instance()->AwardTrophy("records", grade);
    // The profile is written after the award step, whether or not a trophy was due.
    current->WriteFile();
}

bool MainMenu::UpdateRecords()
{
    // Without a score table, or with one equal to the copy last shown, the windows are left alone
    // and the caller learns that nothing is new.
    if (CurrentTopScore == nullptr || CurrentTopScore->m_top_ten == m_shown_top_ten)
        return false;
    std::vector<GUIWindow*> names;
    std::vector<GUIWindow*> scores;
    GetRecords()->CollectNumberedChildren("record", names, 0);
    GetRecords()->CollectNumberedChildren("score", scores, 0);
    std::size_t row = 0;
    // Highest first; among equal scores the later one, which the table keeps after the earlier.
    for (auto entry = CurrentTopScore->m_top_ten.rbegin();
         entry != CurrentTopScore->m_top_ten.rend() && row < names.size() && row < scores.size(); ++entry, ++row) {
        // Filling ends with the shortest of entries, name windows and score windows; rows beyond
        // the last entry keep the text they had.
        names[row]->SetProperty("text", ToUtf8(entry->second));
        scores[row]->SetProperty("text", ToString<int>(entry->first));
    }
    m_shown_top_ten = CurrentTopScore->m_top_ten;
    return true;
}

void MainMenu::FadeToGame()
{
    m_leaving = true;
    m_fade->SetVisible(true);
    m_fade->Show();
}

void MainMenu::ShowHelp(GUIWindow*)
{
    m_help->Show();
}

void MainMenu::OnRecordsReturn(GUIWindow*)
{
    // When the records were opened over a suspended trophy screen, returning leads back to it.
    if (m_logic != nullptr && m_logic->IsTrophyScreenSuspended())
        m_logic->ReopenTrophyScreen();
}

bool MainMenu::Update()
{
    if (m_leaving) {
        // Once: a handler that does not leave the menu state must not start play every frame.
        const bool fading = m_fade->GetState() == GameFramework::GameForm::APPEARING
            || m_fade->GetState() == GameFramework::GameForm::WORKING;
        if (fading && !m_fade->IsAnyAnimationPlaying()) {
            const Handler run = m_on_start_game;
            if (run)
                run->Invoke(this);
            m_fade->SetMoveToFront(false);
            // Hiding the fade ends the condition above, while m_leaving stays set until the next
            // Show, so the eyes and the walk remain stopped.
            m_fade->Hide();
        }
    } else {
        UpdateEyes(cTimerManager::Instance()->dt);
        UpdateCursorWalk();
        if (m_credits != nullptr && !m_credits->IsVisible()) {
            // Closed credits are freed here, and clearing the pointer lets OpenCredits create them
            // again.
            delete m_credits;
            m_credits = nullptr;
        }
    }
    return GameMainMenu::Update();
}

void MainMenu::UpdateEyes(float dt)
{
    m_blink_timer -= dt;
    if (m_blink_timer >= 0.0f || m_eyes == nullptr)
        return;
    m_eyes->SetVisible(!m_eyes->IsVisible());
    // The visible state lasts 0.3 s, the hidden one a random whole number of seconds: a draw of 13
    // gives 13 % 5 + 5 = 8.
    m_blink_timer = m_eyes->IsVisible() ? kEyesOpenSeconds : static_cast<float>(RandomInt() % 5 + 5);
}

int MainMenu::AreaUnderCursor() const
{
    const Vector2 cursor = GUISystem::Instance()->GetCursorPosition();
    for (std::size_t i = 0; i < kHotAreas; ++i) {
        const RenderObject* model = m_hot_areas[i] != nullptr ? m_hot_areas[i]->GetVisual().GetModel() : nullptr;
        if (model == nullptr)
            continue;
        const Vector3& min = model->m_box.GetWorldMin();
        const Vector3& max = model->m_box.GetWorldMax();
        // Edges count as inside, and where areas overlap the one listed first wins.
        if (cursor.x >= min.x && cursor.x <= max.x && cursor.y >= min.y && cursor.y <= max.y)
            return static_cast<int>(i);
    }
    return -1;
}

void MainMenu::ResetWalk()
{
    m_laps = 0;
    m_step = 0;
    m_last_area = 0;
}

void MainMenu::UpdateCursorWalk()
{
    if (InputManager::Exists()) {
        const InputManager* input = InputManager::Instance();
        const std::uint8_t* now = input->GetState(InputManager::SLOT_COMBINED);
        const std::uint8_t* before = input->GetPreviousState(InputManager::SLOT_COMBINED);
        // A change of entry 255 in either direction, pressed or released, starts the walk again
        // from nothing.
        if (now != nullptr && before != nullptr && (now[255] != 0) != (before[255] != 0))
            ResetWalk();
    }
    int area = AreaUnderCursor();
    // Empty space counts as the last area visited, so crossing the gap between two areas does not
    // break the walk.
    if (area < 0)
        area = m_last_area;
    if (area == m_last_area)
        return;
    m_last_area = area;
    constexpr int n = static_cast<int>(kHotAreas);
    // From the start the expected order is 1, 2, 3, then 0 again, and reaching 3 completes a lap.
    // A wrong area resets the walk to area 0; if the cursor is then over area 1, the next call
    // accepts it as a first step.
    if (area != (m_step + 1) % n) {
        ResetWalk();
        return;
    }
    m_step = area;
    if (area == n - 1)
        ++m_laps;
    if (m_laps >= kLapsToCredits) {
        // The reset comes before the credits open, so opening them again takes the full number of
        // laps.
        ResetWalk();
        OpenCredits();
    }
}

void MainMenu::OpenCredits()
{
    if (m_credits != nullptr)
        return;
    // Not kept open after the player's input, and a click skips through the pictures.
    m_credits = new ComicsForm("gui\\credits\\credits", true, nullptr, true);
    // The window has to be visible by the end of this sequence, since the next Update deletes
    // credits that are not.
    m_credits->Hide();
    m_credits->SetMoveToFront(false);
    m_credits->Show();
    m_credits->Update();
}
