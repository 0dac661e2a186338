/*
 * Books a won level's results first and then plays them back as a count. Show reads the
 * properties, adds bonuses and coins to the panel, updates the record and the profile, and saves.
 * Update then runs RevealStep, which moves m_reveal_stage from 0 to 7 as animations end, using up
 * the panel's time and mana while the texts count up. HandleInput can jump to stage 7, which
 * writes the final numbers, so a click shortens the show but not the reward. The properties must
 * be set and the GamePanel must exist before Show.
 */
#include "game/screens/CompleteScreen.h"

#include "engine/core/InputManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/cTimerManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/flow/GamePanel.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "game/framework/ProfileManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr std::int32_t kLeftButton = 0x200;
constexpr float kCoinSeconds = 2.0f;
constexpr float kCoinCountSeconds = 1.5f;

int ToInt(const std::string& text)
{
    // Text that does not start with a number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

float ToFloat(const std::string& text)
{
    float value = 0.0f;
    StringToFloats(text, &value, 1);
    return value;
}

// 0 where the divisor is not positive, so a level without a limit or a mana flask adds nothing.
float Share(float part, float whole)
{
    // With 30 s left of 120 s this is 30 * 5000 / 120 = 1250; a full share gives 5000.
    return whole > 0.0f ? part * CompleteScreen::kBonusScale / whole : 0.0f;
}

std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

} // namespace

CompleteScreen::CompleteScreen()
    : GameMenuBase("CompleteScreen", nullptr)
    , m_count_sound("audio\\game\\score_count")
    , m_medal_sound("audio\\game\\medal_complete")
    , m_show_sound("audio\\game\\score_show")
{
    SetLayout("gui\\windows\\end_level_window");
    // Later uses test these pointers for null, so a layout that lacks one of the children merely
    // goes without that part.
    m_back_to_game = RequireChild("back_to_game");
    if (m_back_to_game != nullptr)
        m_back_to_game->SetEvent("on_click", MakeDelegate<GameForm, GUIWindow*>(this, &GameForm::OnClose));
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        m_user_time[i] = RequireChild("user_time_" + n);
        m_level_time[i] = RequireChild("level_time_" + n);
        m_best_time[i] = RequireChild("best_time_" + n);
    }
    m_medals = { RequireChild("medal_bronze"), RequireChild("medal_silver"), RequireChild("medal_gold") };
    m_level_score = RequireChild("level_score");
    m_time_bonus_text = RequireChild("time_bonus");
    m_mana_bonus_text = RequireChild("mana_bonus");
    m_bonus_coins = RequireChild("bonus_coins");
    m_best_score = RequireChild("best_score");
    m_best_score_user = RequireChild("best_score_user");
    m_best_time_user = RequireChild("best_time_user");
}

CompleteScreen::~CompleteScreen() = default;

void CompleteScreen::SetText(GUIWindow* window, int value)
{
    if (window != nullptr)
        window->SetProperty("text", std::to_string(value));
}

void CompleteScreen::SetTimeRow(const std::array<GUIWindow*, 3>& row, float seconds)
{
    // The fraction is cut off, not rounded: 125.9 s becomes 125 and shows as "02", ":", "05".
    const int whole = static_cast<int>(seconds);
    const std::string texts[3] = { TwoDigits(whole / 60), ":", TwoDigits(whole % 60) };
    for (std::size_t i = 0; i < 3; ++i) {
        if (row[i] != nullptr)
            row[i]->SetProperty("text", texts[i]);
    }
}

void CompleteScreen::PlayOnce(const cResourcePtr<cSoundResource>& sound)
{
    if (sound)
        cSoundManager::Instance()->Play(sound, SoundLoop::Once);
}

void CompleteScreen::Show()
{
    GamePanel* panel = GamePanel::Instance();
    Profile* profile = CurrentProfile;
    m_reveal_stage = 0;
    const int score = ToInt(GetProperty("score"));
    SetText(m_level_score, score);
    const float used = ToFloat(GetProperty("user_time"));
    SetTimeRow(m_level_time, used);
    const std::string medal = GetProperty("medal");
    for (GUIWindow* picture : m_medals) {
        // The property must equal a picture's window name, such as "medal_gold"; any other value
        // hides all three.
        if (picture != nullptr)
            picture->SetVisible(picture->GetName() == medal);
    }
    const int coins = ToInt(GetProperty("coins"));
    m_coins = static_cast<float>(coins);
    SetText(m_bonus_coins, 0);
    SetText(m_time_bonus_text, 0);

    // Both shares are taken before the reveal starts using up the panel's time and mana, which
    // would shrink them.
    m_time_bonus = Share(panel->m_level_time - panel->m_used_time, panel->m_level_time);
    m_mana_bonus = Share(panel->m_mana, panel->m_mana_maximum);
    // Each bonus is truncated by itself, as its text will be, so the booked sum equals the two
    // numbers shown: 1250.6 and 800.7 add 2050, not 2051. The profile copies the panel's score
    // further down and so includes it.
    panel->AddScore(static_cast<int>(m_mana_bonus) + static_cast<int>(m_time_bonus), Vector3());
    panel->AddCoins(-1000.0f, -1000.0f, coins != 0 ? coins : 1, 0.0f, false);

    const int levelKey = ToInt(GetProperty("level_id"));
    if (CurrentTopScore != nullptr && profile != nullptr) {
        // Updated before the lookup below, so that the best values shown take this result into
        // account.
        CurrentTopScore->UpdateLevelRecord(levelKey, profile->GetName(), score, used);
        if (const LevelBest* best = CurrentTopScore->FindLevelRecord(levelKey)) {
            SetText(m_best_score, best->best_score);
            if (m_best_score_user != nullptr)
                m_best_score_user->SetProperty("text", ToUtf8(best->best_score_name));
            if (m_best_time_user != nullptr)
                m_best_time_user->SetProperty("text", ToUtf8(best->best_time_name));
            SetTimeRow(m_best_time, best->best_time);
        }
    }

    PlayAnimation("appear_1");
    GameMenuBase::Show();
    m_elapsed_count_time = 0.0f;
    m_counted_mana_bonus = 0.0f;
    m_reveal_stage = 0;
    Update();

    if (profile != nullptr) {
        profile->m_score = panel->m_score;
        profile->m_coins = panel->m_coins + coins;
    }
    // Starting amounts for the two counts. The RevealStep run by the Update above was at stage 0,
    // which touches neither time nor mana.
    m_mana_at_show = panel->m_mana;
    m_remaining_time = panel->m_level_time - panel->m_used_time;

    std::string grade = medal;
    // "medal_gold" is cut after the underscore to "gold" and gives "gold_bonus"; a name without an
    // underscore is used whole.
    if (const std::size_t cut = grade.find('_'); cut != std::string::npos)
        grade = grade.substr(cut + 1);
    const std::string textId = !grade.empty() && GetProperty("bonus") != "false" ? grade + "_bonus" : "no_bonus";
    if (GUIWindow* text = RequireChild("medal_bonus_text"))
        text->SetProperty("text_id", textId);

    // Saved once the record and the profile's score and coins are set, so quitting during the
    // count does not lose them.
    GameFramework::ProfileManager::Instance()->Save();
    m_count_sound_started = false;

    if (panel->IsLastLevel() && profile != nullptr) {
        // The worst medal decides: values 3, 2 and 3 award the trophy at 2, and a single 0
        // withholds it.
        int lowest = 3;
        for (const auto& [key, best] : profile->m_medals)
            lowest = std::min(lowest, best);
        if (lowest != 0)
            panel->AwardTrophy("complete", lowest);
    }
}

bool CompleteScreen::Update()
{
    // Without a timer manager the step is 0, so the counts stand still while ended animations
    // still move the stages on.
    RevealStep(cTimerManager::Exists() ? cTimerManager::Instance()->dt : 0.0f);
    return GameMenuBase::Update();
}

bool CompleteScreen::HandleInput()
{
    // The stage test keeps further clicks from restarting the "complete" animation once the end is
    // reached.
    if (m_reveal_stage != 7 && InputManager::Exists() && InputManager::Instance()->IsKeyPressed(kLeftButton)) {
        PlayAnimation("complete");
        m_reveal_stage = 7;
    }
    return GameForm::HandleInput();
}

void CompleteScreen::NextStage(const char* animation)
{
    PlayOnce(m_show_sound);
    PlayAnimation(animation);
    // Goes up by exactly one, so the caller must pass the animation that the next case waits for:
    // stage 0 starts "appear_2", and stage 1 waits for it to end.
    ++m_reveal_stage;
}

void CompleteScreen::RevealStep(float dt)
{
    GamePanel* panel = GamePanel::Instance();
    const auto ended = [this](const char* name) { return !IsAnimationPlaying(name); };
    // Called every frame of a counting stage; the flag keeps the looped sound from being started
    // again each time.
    const auto startCount = [this] {
        if (!m_count_sound_started && m_count_sound) {
            cSoundManager::Instance()->Play(m_count_sound, SoundLoop::Loop);
            m_count_sound_started = true;
        }
    };
    const auto stopCount = [this] {
        if (cSoundManager::Exists())
            cSoundManager::Instance()->Stop(m_count_sound);
    };
    switch (m_reveal_stage) {
    case 0:
        if (ended("appear_1"))
            NextStage("appear_2");
        break;
    case 1:
        if (ended("appear_2"))
            NextStage("appear_3");
        break;
    case 2:
        if (ended("appear_3")) {
            startCount();
            m_elapsed_count_time += dt;
            // Scaling by the time that was left makes the count last about one second whatever the
            // amount. With 30 s left and a bonus of 1250, half a second adds 15 s to the panel and
            // shows 625.
            panel->AddTime(dt * m_remaining_time);
            SetText(m_time_bonus_text, static_cast<int>(m_time_bonus * m_elapsed_count_time));
        }
        // Tested outside the animation check, so a level with no time left passes this stage on
        // its first frame.
        if (panel->m_level_time <= panel->m_used_time) {
            // The last frame rarely lands on the exact total, so it is written out here.
            SetText(m_time_bonus_text, static_cast<int>(m_time_bonus));
            stopCount();
            panel->DrainMana(panel->m_mana);
            NextStage("appear_4");
            // Cleared so that the mana count in the next stage can start the loop again.
            m_count_sound_started = false;
        }
        break;
    case 3: {
        if (!ended("appear_4"))
            break;
        startCount();
        const float shown = panel->DrainMana(0.0f);
        // The text follows the mana already gone: from 80 at the start with 20 left and a bonus of
        // 4000, it shows 60 * 4000 / 80 = 3000. Starting with no mana gives 0 and avoids the
        // division.
        m_counted_mana_bonus = m_mana_at_show > 0.0f ? (m_mana_at_show - shown) * m_mana_bonus / m_mana_at_show : 0.0f;
        SetText(m_mana_bonus_text, static_cast<int>(m_counted_mana_bonus));
        // A small tolerance, since a falling float need not reach exactly 0.
        if (shown <= 0.0001f) {
            SetText(m_mana_bonus_text, static_cast<int>(m_mana_bonus));
            stopCount();
            NextStage("appear_5");
        }
        break;
    }
    case 4:
        if (ended("appear_5"))
            NextStage("appear_6");
        break;
    case 5:
        if (ended("appear_6")) {
            m_coin_timer = kCoinSeconds;
            PlayOnce(m_medal_sound);
            NextStage("appear_7");
        }
        break;
    case 6: {
        m_coin_timer -= dt;
        // The timer starts at 2 s but the count spans 1.5 s, so the clamp holds the text at 0 for
        // the first half second. At 0.75 s left the fraction is 0.5, and 40 coins show as 20.
        const float fraction = std::clamp((kCoinCountSeconds - m_coin_timer) / kCoinCountSeconds, 0.0f, 1.0f);
        SetText(m_bonus_coins, static_cast<int>(m_coins * fraction));
        // Waits for both the animation and the timer, so the coin count is complete even when
        // "appear_7" is short.
        if (ended("appear_7") && m_coin_timer < 0.0f) {
            PlayAnimation("appear_8");
            m_reveal_stage = 7;
        }
        break;
    }
    // Reached by a click or by the full count, and repeated every frame from then on. It rewrites
    // all three totals because a click may have left any of them partly counted, and stops a loop
    // that was still playing.
    case 7:
        stopCount();
        panel->DrainMana(-1000000.0f);
        panel->AddTime(panel->m_used_time);
        SetText(m_bonus_coins, static_cast<int>(m_coins));
        SetText(m_mana_bonus_text, static_cast<int>(m_mana_bonus));
        SetText(m_time_bonus_text, static_cast<int>(m_time_bonus));
        if (m_back_to_game != nullptr)
            m_back_to_game->SetVisible(true);
        break;
    default:
        break;
    }
}
